#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lantrove {

// Walks the lines of a text: visit(line, ending) gets each line's bytes and
// its line end ("\r\n", "\r", "\n", or nothing for a last line without
// one). A line ends at CR LF, a lone CR or a lone LF; a line end at the very
// end starts no further line.
template <typename Visit>
void forEachLine(QByteArrayView bytes, Visit visit)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype textEnd = i;
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        visit(bytes.sliced(start, textEnd - start), bytes.sliced(textEnd, i + 1 - textEnd));
        start = i + 1;
    }
    if (start < size)
        visit(bytes.sliced(start), QByteArrayView());
}

// Splits Windows-1252 text into lines. A line ends at CR LF, a lone CR or a
// lone LF; a last line without an end is still a line; a line end at the very
// end starts no further line. Empty input gives no line.
QStringList splitLines(QByteArrayView bytes);

// Reads a whole line file. Throws Error::cannotOpen(path) when the file is
// missing or cannot be read.
QStringList readLineFile(const QString &path);

// Appends a line as a line file holds it: Windows-1252, ended by CR LF.
void appendLine(QByteArray &bytes, QStringView line);

// The bytes of a whole file, with the same error as readLineFile.
QByteArray readFileBytes(const QString &path);

// Replaces the file atomically with the bytes, with the same errors as
// writeLineFile.
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Replaces the file atomically with the lines, each followed by CR LF (no line
// gives a file of zero bytes). Throws Error::cannotCreate(path) when the file
// cannot be created, Error::cannotWrite(path) when writing it fails.
void writeLineFile(const QString &path, const QStringList &lines);

} // namespace lantrove
