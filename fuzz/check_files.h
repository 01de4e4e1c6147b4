#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzzing {

// A file in a folder of the fuzz run's own (under $TMPDIR), laid with the
// input's bytes so that the program's file readers read it as they would.
inline QString layFile(const char *name, QByteArrayView bytes)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/lantrove-fuzz-XXXXXX"));
    const QString path = folder.filePath(QLatin1StringView(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
    return path;
}

inline QByteArray bytesOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace fuzzing
