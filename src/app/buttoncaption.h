#pragma once

#include <QAbstractButton>

namespace lantrove {

// A category's name on its button as the user typed it: on a button, "&"
// marks the next letter as a shortcut and is not shown.
inline void setCaption(QAbstractButton *button, const QString &name)
{
    button->setText(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")));
}

inline QString captionOf(const QAbstractButton *button)
{
    return button->text().replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace lantrove
