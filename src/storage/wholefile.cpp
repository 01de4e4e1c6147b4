#include "storage/wholefile.h"

#include "storage/regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lantrove {

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file;
    if (!openRegularFileForReading(file, path))
        return std::nullopt;
    // One byte more than allowed shows a file that grew past the limit.
    QByteArray bytes = file.read(kMaxStoredFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxStoredFileSize)
        return std::nullopt;
    return bytes;
}

namespace {

// Room for the new content is taken before the old one is touched, so that
// a full disk leaves the old file whole.
bool reserve(QFile &file, qint64 size)
{
#ifdef Q_OS_UNIX
    const int result = ::posix_fallocate(file.handle(), 0, size);
    // A file system that cannot reserve space says so; the write then goes on.
    return result == 0 || result == EOPNOTSUPP || result == EINVAL;
#else
    Q_UNUSED(file);
    Q_UNUSED(size);
    return true;
#endif
}

bool flushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// For a folder that takes no new file while the file itself may be written
// (a shared folder owned by someone else): the content is made first, then
// written over the old one and flushed to disk.
ReplaceResult writeInPlace(const QString &path, const std::function<bool(QIODevice &)> &fill, bool replaceLink)
{
    QFile file;
    if ((replaceLink && QFileInfo(path).isSymLink()) || !openRegularFileForWriting(file, path))
        return ReplaceResult::CannotCreate;
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!fill(content))
        return ReplaceResult::CannotWrite;
    const QByteArray &bytes = content.data();
    if (!reserve(file, bytes.size()) || file.write(bytes) != bytes.size() || !file.resize(bytes.size())
        || !flushToDisk(file))
        return ReplaceResult::CannotWrite;
    return ReplaceResult::Replaced;
}

#ifdef Q_OS_UNIX
// The process's umask, read without setting it: umask() would change it for
// a moment under the other threads' feet.
mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}
#endif

// The toolkit's save file writes through a link; this one renames its
// temporary file over whatever the path holds, a link included.
ReplaceResult replaceEntryWith(const QString &path, const std::function<bool(QIODevice &)> &fill)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return writeInPlace(path, fill, true);
#ifdef Q_OS_UNIX
    // The old file's permissions, or those of a new file of the folder.
    struct stat old {};
    const bool regular = ::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    ::fchmod(file.handle(), regular ? old.st_mode & 07777 : 0666 & ~creationMask());
#endif
    if (!fill(file) || !flushToDisk(file))
        return ReplaceResult::CannotWrite;
#ifdef Q_OS_UNIX
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return ReplaceResult::CannotWrite;
#else
    if (!QFile::remove(path) || !file.rename(path))
        return ReplaceResult::CannotWrite;
#endif
    file.setAutoRemove(false);
    return ReplaceResult::Replaced;
}

} // namespace

ReplaceResult replaceFileWith(const QString &path, const std::function<bool(QIODevice &)> &fill, bool replaceLink)
{
    if (replaceLink)
        return replaceEntryWith(path, fill);
    // The old file is replaced only by commit(); on any failure before that
    // the temporary file is dropped and the old one stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeInPlace(path, fill, replaceLink);
    if (!fill(file) || !file.commit())
        return ReplaceResult::CannotWrite;
    return ReplaceResult::Replaced;
}

ReplaceResult replaceFile(const QString &path, const QByteArray &bytes, bool replaceLink)
{
    return replaceFileWith(
        path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, replaceLink);
}

} // namespace lantrove
