#pragma once

#include <QString>

#include <algorithm>

namespace lantrove {

// The program's texts break lines with a lone CR; Qt's boxes and tooltips
// break them at LF. A tooltip also ends at its first "|".
inline QString displayText(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A tooltip shows at most this many characters: laying out a text of
// megabytes would hold the window for minutes.
inline constexpr qsizetype kMaxTooltipLength = 2048;

inline QString tooltipDisplayText(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return displayText(text.left(std::min(bar < 0 ? text.size() : bar, kMaxTooltipLength)));
}

} // namespace lantrove
