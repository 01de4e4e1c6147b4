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
    const char *data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(cp1252::decode(bytes.sliced(start, i - start)));
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(cp1252::decode(bytes.sliced(start)));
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
