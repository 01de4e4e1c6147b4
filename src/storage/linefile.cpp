#include "storage/linefile.h"

#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/wholefile.h"

#include <algorithm>

namespace lantrove {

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

QStringList readLineFile(const QString &path)
{
    return splitLines(readFileBytes(path));
}

QByteArray readFileBytes(const QString &path)
{
    std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        throw Error::cannotOpen(path);
    return *std::move(bytes);
}

void appendLine(QByteArray &bytes, QStringView line)
{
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

void writeLineFile(const QString &path, const QStringList &lines)
{
    // Encoded straight into the file's bytes: no joined copy of the text.
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(length);
    for (const QString &line : lines)
        appendLine(bytes, line);
    writeFileBytes(path, bytes);
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    switch (replaceFile(path, bytes)) {
    case ReplaceResult::Replaced:
        return;
    case ReplaceResult::CannotCreate:
        throw Error::cannotCreate(path);
    case ReplaceResult::CannotWrite:
        throw Error::cannotWrite(path);
    }
}

} // namespace lantrove
