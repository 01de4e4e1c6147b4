#include "storage/filestamp.h"

#include "storage/regularfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDateTime>
#endif

namespace lantrove {

QByteArray linkTargetOf(const QString &path)
{
#ifdef Q_OS_UNIX
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), target.size());
    if (length <= 0)
        return {};
    target.truncate(length);
    return target;
#else
    return QFile::encodeName(QFileInfo(path).symLinkTarget());
#endif
}

FileStamp stampOf(const QString &path, QFile &opened, quint64 hash)
{
    FileStamp stamp;
    stamp.linkTarget = linkTargetOf(path);
    stamp.hash = hash;
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::fstat(opened.handle(), &status) == 0) {
        stamp.device = quint64(status.st_dev);
        stamp.inode = quint64(status.st_ino);
        stamp.size = qint64(status.st_size);
        stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    }
#else
    const QFileInfo info(path);
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    Q_UNUSED(opened);
#endif
    return stamp;
}

bool unchangedSince(const QString &path, const FileStamp &stamp)
{
    if (stamp.size < 0)
        return false;
    QFile file;
    if (!openRegularFileForReading(file, path))
        return false;
    if (stampOf(path, file, stamp.hash) != stamp)
        return false;
    // Read in the same small piece each time: no copy of the file is held.
    ContentHash hash;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += read;
        if (total > stamp.size)
            return false;
        hash.add(QByteArrayView(piece.constData(), read));
    }
    return total == stamp.size && hash.value() == stamp.hash;
}

bool mayWriteThroughLink(const QString &path, const QByteArray &linkRead)
{
    return !linkRead.isEmpty() && linkTargetOf(path) == linkRead;
}

} // namespace lantrove
