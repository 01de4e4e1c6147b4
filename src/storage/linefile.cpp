#include "storage/linefile.h"

#include "platform/error.h"
#include "storage/cp1252.h"

#include <QFile>
#include <QSaveFile>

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
    QFile file(path);
    // QFile refuses to open a directory, so a folder in place of the file
    // fails here too.
    if (!file.open(QIODevice::ReadOnly))
        throw Error::cannotOpen(path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error::cannotOpen(path);
    return splitLines(bytes);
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
    const QByteArray bytes = cp1252::encode(text);

    // The old file is replaced only by commit(); on any failure before that
    // the temporary file is dropped and the old one stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error::cannotCreate(path);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error::cannotWrite(path);
}

} // namespace lantrove
