/*
 * Prints Qt strings in quotes, lists in braces, and bytes outside printable ASCII in hex, so that
 * blanks, empty items and line ends can be told apart.
 */
#pragma once

// Readable failure messages for Qt strings in GoogleTest assertions.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < lines.size(); ++i)
        *os << (i ? ", \"" : "\"") << lines[i].toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    static const char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A backslash is escaped too, so "\x" in the output can only start an escape: byte 0xE9
        // prints as \xE9, a real backslash as \x5C.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            *os << c;
        else
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
    }
    *os << '"';
}
