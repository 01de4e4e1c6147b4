/*
 * Opens a QFile on a path only when that path leads to a regular file. Both public functions go
 * through openRegular, which has one form for Unix and one for other platforms; they differ in the
 * access asked for and in the size limit, which holds for reading alone. The caller may use the
 * QFile only after a true result.
 */
#include "storage/regularfile.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace lantrove {

namespace {

#ifdef Q_OS_UNIX
constexpr int kReadFlags = O_RDONLY;
constexpr int kWriteFlags = O_WRONLY;

// The kind of file is checked on the opened descriptor, so that nothing can
// be swapped in between; opening does not wait for a pipe's other end.
bool openRegular(QFile &file, const QString &path, int flags, QIODevice::OpenMode mode, bool sizeLimit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                         && (!sizeLimit || status.st_size <= kMaxStoredFileSize);
    // Only O_NONBLOCK is cleared from the current flags, so later reads and writes block as usual.
    // Once file.open succeeds, AutoCloseHandle makes the QFile the owner of fd.
    if (!regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#else
constexpr int kReadFlags = 0;
constexpr int kWriteFlags = 0;

bool openRegular(QFile &file, const QString &path, int, QIODevice::OpenMode mode, bool sizeLimit)
{
    const QFileInfo info(path);
    if (!info.isFile() || (sizeLimit && info.size() > kMaxStoredFileSize))
        return false;
    file.setFileName(path);
    // WriteOnly alone would create a missing file; NotOpen is zero and leaves a read mode as it
    // is.
    return file.open(mode | (mode & QIODevice::WriteOnly ? QIODevice::ExistingOnly : QIODevice::NotOpen));
}
#endif

} // namespace

bool openRegularFileForReading(QFile &file, const QString &path)
{
    return openRegular(file, path, kReadFlags, QIODevice::ReadOnly, true);
}

bool openRegularFileForWriting(QFile &file, const QString &path)
{
    return openRegular(file, path, kWriteFlags, QIODevice::WriteOnly, false);
}

} // namespace lantrove
