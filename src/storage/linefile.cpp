#include "storage/linefile.h"

#include "platform/error.h"
#include "storage/contenthash.h"
#include "storage/cp1252.h"
#include "storage/filestamp.h"
#include "storage/regularfile.h"
#include "storage/wholefile.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace lantrove {

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    // Marks in a row, as editors that each add one leave them, all go: a
    // second one kept as text would be written first and skipped next time.
    while (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return bytes;
}

QString onOneLine(QStringView text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        line += u' ';
    }
    return line;
}

QStringList splitLines(QByteArrayView bytes)
{
    // Each line is decoded straight from the input: no decoded copy of the
    // whole file is made and split again.
    QStringList lines;
    forEachLine(bytes, [&lines](QByteArrayView line, QByteArrayView) {
        lines.append(cp1252::decode(line));
    });
    return lines;
}

void forEachLineOfFile(const QString &path, const std::function<void(QByteArrayView line)> &visit,
                       qsizetype pieceSize, FileStamp *stamp)
{
    QFile file;
    if (!openRegularFileForReading(file, path))
        throw Error::cannotOpen(path);
    if (stamp)
        *stamp = stampOf(path, file, 0);
    ContentHash hash;
    qint64 total = 0; // a file that grows past the limit while read is refused
    // A mark is no part of the first line; it still counts in what was read.
    constexpr QByteArrayView kMark("\xEF\xBB\xBF");
    while (file.peek(kMark.size()) == kMark) {
        file.skip(kMark.size());
        hash.add(kMark);
        total += kMark.size();
    }
    QByteArray buffer(pieceSize, Qt::Uninitialized);
    qsizetype held = 0;     // the start of a line whose end is not read yet
    bool lastWasCR = false; // a LF first in the next piece ends no further line
    for (;;) {
        if (held == buffer.size())
            buffer.resize(2 * buffer.size()); // a line longer than a piece
        const qint64 read = file.read(buffer.data() + held, buffer.size() - held);
        total += read;
        if (read < 0 || total > kMaxStoredFileSize)
            throw Error::cannotOpen(path);
        if (read == 0)
            break;
        if (stamp)
            hash.add(QByteArrayView(buffer.constData() + held, read));
        const char *data = buffer.constData();
        const qsizetype end = held + read;
        qsizetype start = 0;
        qsizetype i = held;
        if (lastWasCR && data[0] == '\n')
            start = i = 1;
        lastWasCR = false;
        for (; i < end; ++i) {
            const char c = data[i];
            if (c != '\r' && c != '\n')
                continue;
            visit(QByteArrayView(data + start, i - start));
            if (c == '\r') {
                if (i + 1 == end)
                    lastWasCR = true;
                else if (data[i + 1] == '\n')
                    ++i;
            }
            start = i + 1;
        }
        held = end - start;
        std::memmove(buffer.data(), data + start, held);
    }
    if (held > 0)
        visit(QByteArrayView(buffer.constData(), held));
    // What was read, whatever the file grew or shrank to meanwhile.
    if (stamp) {
        stamp->hash = hash.value();
        if (total != stamp->size)
            stamp->size = -1;
    }
}

QStringList readLineFile(const QString &path, FileStamp *stamp)
{
    QStringList lines;
    forEachLineOfFile(
        path, [&lines](QByteArrayView line) { lines.append(cp1252::decode(line)); }, 256 * 1024, stamp);
    return lines;
}

namespace {

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Nearly every item holds no line break: it is written as it stands.
QString withLineBreaksEncoded(QStringView line)
{
    QString encoded;
    encoded.reserve(line.size() + 6);
    for (const QChar c : line) {
        if (breaksLine(c))
            encoded += c == u'\r' ? QLatin1StringView("%0D") : QLatin1StringView("%0A");
        else
            encoded += c;
    }
    return encoded;
}

} // namespace

void appendLine(QByteArray &bytes, QStringView line)
{
    if (std::any_of(line.begin(), line.end(), breaksLine)) {
        appendLine(bytes, withLineBreaksEncoded(line));
        return;
    }
    const qsizetype start = bytes.size();
    const qsizetype end = start + line.size() + 2;
    // Grows by doubling: appending many lines stays linear.
    if (end > bytes.capacity())
        bytes.reserve(std::max(end, 2 * bytes.capacity()));
    bytes.resize(end);
    char *out = bytes.data() + start;
    out += cp1252::encodeInto(line, out);
    *out++ = '\r';
    *out++ = '\n';
    bytes.truncate(out - bytes.constData());
}

namespace {

// Big enough that a large file takes few writes, small enough to stay warm.
constexpr qsizetype kWriteBufferSize = 256 * 1024;

} // namespace

LineWriter::LineWriter(QIODevice &device) : device_(device)
{
    buffer_.reserve(kWriteBufferSize);
}

void LineWriter::makeRoom(qsizetype bytes)
{
    if (buffer_.size() + bytes > kWriteBufferSize)
        flush();
}

void LineWriter::append(QByteArrayView bytes)
{
    makeRoom(bytes.size());
    buffer_.append(bytes);
}

void LineWriter::appendLine(QStringView line)
{
    makeRoom(line.size() + 2);
    lantrove::appendLine(buffer_, line);
}

bool LineWriter::flush()
{
    if (!buffer_.isEmpty() && !failed_) {
        if (hash_)
            hash_->add(buffer_);
        failed_ = device_.write(buffer_) != buffer_.size();
    }
    buffer_.truncate(0);
    return !failed_;
}

void writeLineFileWith(const QString &path, const std::function<void(LineWriter &)> &write,
                       const LineFileWrite &how)
{
    ContentHash hash;
    const auto fill = [&](QIODevice &file) {
        hash = ContentHash();
        LineWriter writer(file);
        writer.hashInto(how.stamp ? &hash : nullptr);
        write(writer);
        return writer.flush();
    };
    const ReplaceResult result = replaceFileWith(path, fill, how.replaceLink);
    if (result == ReplaceResult::CannotCreate)
        throw Error::cannotCreate(path);
    if (result == ReplaceResult::CannotWrite)
        throw Error::cannotWrite(path);
    if (how.stamp) {
        // Unknown when it cannot be read back: the next close then merges.
        QFile written;
        *how.stamp = openRegularFileForReading(written, path) ? stampOf(path, written, hash.value()) : FileStamp();
    }
}

void writeLineFile(const QString &path, const QStringList &lines, const LineFileWrite &how)
{
    writeLineFileWith(
        path,
        [&lines](LineWriter &writer) {
            for (const QString &line : lines)
                writer.appendLine(line);
        },
        how);
}

QByteArray linesInMemory(const std::function<void(LineWriter &)> &write)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    LineWriter writer(bytes);
    write(writer);
    writer.flush();
    return bytes.data();
}

} // namespace lantrove
