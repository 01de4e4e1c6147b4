#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lantrove {

// Splits Windows-1252 text into lines. A line ends at CR LF, a lone CR or a
// lone LF; a last line without an end is still a line; a line end at the very
// end starts no further line. Empty input gives no line.
QStringList splitLines(QByteArrayView bytes);

// Reads a whole line file. Throws Error::cannotOpen(path) when the file is
// missing or cannot be read.
QStringList readLineFile(const QString &path);

// Replaces the file atomically with the lines, each followed by CR LF (no line
// gives a file of zero bytes). Throws Error::cannotCreate(path) when the file
// cannot be created, Error::cannotWrite(path) when writing it fails.
void writeLineFile(const QString &path, const QStringList &lines);

} // namespace lantrove
