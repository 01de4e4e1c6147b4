#pragma once

#include <QString>

namespace lantrove {

// The program's texts break lines with a lone CR; Qt's boxes and tooltips
// break them at LF. A tooltip also ends at its first "|".
inline QString displayText(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

inline QString tooltipDisplayText(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return displayText(bar < 0 ? text : text.left(bar));
}

} // namespace lantrove
