#include "storage/linefile.h"

#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/wholefile.h"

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
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        throw Error::cannotOpen(path);
    return splitLines(*bytes);
}

void writeLineFile(const QString &path, const QStringList &lines)
{
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString &line : lines) {
        text += line;
        text += u"\r\n";
    }
    switch (replaceFile(path, cp1252::encode(text))) {
    case ReplaceResult::Replaced:
        return;
    case ReplaceResult::CannotCreate:
        throw Error::cannotCreate(path);
    case ReplaceResult::CannotWrite:
        throw Error::cannotWrite(path);
    }
}

} // namespace lantrove
