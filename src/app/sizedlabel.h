#pragma once

#include <QLabel>

namespace lantrove {

// Static texts and the status line grow and shrink with their caption, and
// show it as plain text: it comes from the user, a file or a web page.
inline void setSizedText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace lantrove
