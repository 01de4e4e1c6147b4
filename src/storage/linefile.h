#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace lantrove {

class ContentHash;
struct FileStamp;

// A text that begins with a UTF-8 byte-order mark, as some editors write
// one (or several), is read without it: a mark is no part of the first line.
// None is ever written.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes);

// Walks the lines of a text: visit(line, ending) gets each line's bytes and
// its line end ("\r\n", "\r", "\n", or nothing for a last line without
// one). A line ends at CR LF, a lone CR or a lone LF; a line end at the very
// end starts no further line.
template <typename Visit>
void forEachLine(QByteArrayView givenBytes, Visit visit)
{
    const QByteArrayView bytes = withoutByteOrderMark(givenBytes);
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

// Walks the lines of a file as forEachLine does, reading it in pieces of
// about the given size, so that a large file is never held whole in memory.
// Throws Error::cannotOpen(path) when the file is missing or cannot be read.
// When asked, stamp tells what was read (see FileStamp).
void forEachLineOfFile(const QString &path, const std::function<void(QByteArrayView line)> &visit,
                       qsizetype pieceSize = 256 * 1024, FileStamp *stamp = nullptr);

// The text on one line: each line break (CR LF, a lone CR, a lone LF)
// becomes one blank. Nothing else changes.
QString onOneLine(QStringView text);

// Splits Windows-1252 text into lines. A line ends at CR LF, a lone CR or a
// lone LF; a last line without an end is still a line; a line end at the very
// end starts no further line. Empty input gives no line.
QStringList splitLines(QByteArrayView bytes);

// Reads a whole line file. Throws Error::cannotOpen(path) when the file is
// missing, cannot be read, or is no regular file or a too large one
// (openRegularFileForReading).
QStringList readLineFile(const QString &path, FileStamp *stamp = nullptr);

// Appends a line as a line file holds it: Windows-1252, ended by CR LF. A
// CR or LF inside it is written as "%0D" or "%0A", as in an address, so
// that one item never becomes several lines.
void appendLine(QByteArray &bytes, QStringView line);

// Writes a line file to a device through one small buffer, so that a large
// file is never held whole in memory.
class LineWriter {
public:
    explicit LineWriter(QIODevice &device);

    void append(QByteArrayView bytes);
    // The line in Windows-1252, then CR LF.
    void appendLine(QStringView line);
    // Writes what the buffer holds; false once any write has failed.
    bool flush();
    // Every byte written from now on is fed to the hash too.
    void hashInto(ContentHash *hash) { hash_ = hash; }

private:
    void makeRoom(qsizetype bytes);

    QIODevice &device_;
    ContentHash *hash_ = nullptr;
    QByteArray buffer_;
    bool failed_ = false;
};

// The bytes that write() gives a line writer, in memory.
QByteArray linesInMemory(const std::function<void(LineWriter &)> &write);

// How a stored file is written at close.
struct LineFileWrite {
    // The path is replaced itself even when it is a link (one planted during
    // the run): the file the link leads to stays as it is.
    bool replaceLink = false;
    // When given, becomes the stamp of what was written.
    FileStamp *stamp = nullptr;
};

// Replaces the file atomically with what write() gives the writer, with the
// same errors as writeLineFile.
void writeLineFileWith(const QString &path, const std::function<void(LineWriter &)> &write,
                       const LineFileWrite &how = {});

// Replaces the file atomically with the lines, each followed by CR LF (no line
// gives a file of zero bytes). Throws Error::cannotCreate(path) when the file
// cannot be created, Error::cannotWrite(path) when writing it fails.
void writeLineFile(const QString &path, const QStringList &lines, const LineFileWrite &how = {});

} // namespace lantrove
