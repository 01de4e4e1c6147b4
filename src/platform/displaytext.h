#pragma once

#include <QLocale>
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

// A list row or a tooltip shows at most this many characters of a text:
// laying out a text of megabytes would hold the window for minutes.
inline constexpr qsizetype kMaxShownLength = 2048;

// The first characters of a text, never ending on half of a pair that codes
// one character beyond the basic plane.
inline QString leftWhole(const QString &text, qsizetype length)
{
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

// A count as French typography writes it, thousands apart by a narrow
// no-break space: « 450 583 ».
inline QString frenchCount(qsizetype count)
{
    return QLocale(QLocale::French, QLocale::France).toString(qlonglong(count));
}

inline QString tooltipDisplayText(const QString &text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return displayText(leftWhole(text, std::min(bar < 0 ? text.size() : bar, kMaxShownLength)));
}

// A text on one line: its control characters read as blanks.
inline QString onOneLine(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

// A text quoted in a box: its start, on one line.
inline QString quotedLine(const QString &text)
{
    const QString shown = onOneLine(leftWhole(text, 200));
    return shown.size() < text.size() ? shown + QStringLiteral("…") : shown;
}

} // namespace lantrove
