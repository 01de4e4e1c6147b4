#include "capture/linux/processfiles.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace lantrove {

namespace {

constexpr qsizetype kMaxDescriptors = 1 << 16;

} // namespace

QByteArray readProcessFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(maxBytes) : QByteArray();
}

QString processLink(const QString &path)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target.data(), target.size());
    if (size <= 0)
        return {};
    const QString link = QFile::decodeName(target.first(size));
    return link.endsWith(u" (deleted)") ? QString() : link;
}

QStringList heldFiles(const QString &processFolder)
{
    QStringList held;
    const QDir descriptors(QDir(processFolder).filePath(QStringLiteral("fd")));
    const QStringList names =
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (qsizetype i = 0; i < names.size() && i < kMaxDescriptors; ++i) {
        const QString target = processLink(descriptors.filePath(names[i]));
        if (!target.isEmpty())
            held.append(target);
    }
    return held;
}

QString environmentValue(const QStringList &environment, const QString &name)
{
    const QString prefix = name + u'=';
    for (const QString &entry : environment) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return {};
}

} // namespace lantrove
