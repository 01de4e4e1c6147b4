#include "storage/wholefile.h"

#include <QFile>
#include <QSaveFile>

namespace lantrove {

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    // QFile refuses to open a directory, so a folder in place of the file
    // fails here too.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

ReplaceResult replaceFileWith(const QString &path, const std::function<bool(QIODevice &)> &fill)
{
    // The old file is replaced only by commit(); on any failure before that
    // the temporary file is dropped and the old one stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ReplaceResult::CannotCreate;
    if (!fill(file) || !file.commit())
        return ReplaceResult::CannotWrite;
    return ReplaceResult::Replaced;
}

ReplaceResult replaceFile(const QString &path, const QByteArray &bytes)
{
    return replaceFileWith(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

} // namespace lantrove
