#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace lantrove::cp1252 {

// Windows-1252 with a full 256-entry table: every byte decodes to one
// character and encodes back to the same byte (the five bytes the code page
// leaves undefined map to the control characters of the same value).
QString decode(QByteArrayView bytes);

// Whether a character has a Windows-1252 form, and so survives a write and a
// read.
bool holds(QChar c);

// A character with no Windows-1252 form is written as "?".
QByteArray encode(QStringView text);

// The same into out, which has room for text.size() bytes; returns the number
// of bytes written (a surrogate pair takes one).
qsizetype encodeInto(QStringView text, char *out);

} // namespace lantrove::cp1252
