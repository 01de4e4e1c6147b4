#pragma once

#include <QLabel>

namespace lantrove {

// Static texts and the status line grow and shrink with their caption.
inline void setSizedText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace lantrove
