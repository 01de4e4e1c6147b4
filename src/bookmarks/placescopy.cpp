#include "bookmarks/placescopy.h"

#include "capture/sources/firefoxplaces.h"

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

constexpr qint64 kPiece = 1024 * 1024;

// Opening does not wait for a pipe's other end; the kind is checked on what
// was opened.
bool openRegular(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

BookmarkProblem copyOne(const QString &from, const QString &to, const ReadingBound &bound)
{
    QFile source;
    QFile target(to);
    if (!openRegular(source, from) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return BookmarkProblem::unreadable;
    QByteArray piece(kPiece, Qt::Uninitialized);
    while (true) {
        if (const BookmarkProblem stop = bound.reached(); stop != BookmarkProblem::none)
            return stop;
        const qint64 read = source.read(piece.data(), kPiece);
        if (read < 0)
            return BookmarkProblem::unreadable;
        if (read == 0)
            break;
        if (target.write(piece.constData(), read) != read)
            return BookmarkProblem::unreadable;
    }
    // SQLite writes beside a copy it reads through a log.
    return target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ? BookmarkProblem::none
                                                                                   : BookmarkProblem::unreadable;
}

} // namespace

BookmarkProblem copyPlacesWithin(const QDir &profile, const QDir &copy, const ReadingBound &bound)
{
    if (const BookmarkProblem problem =
            copyOne(profile.filePath(kPlacesDatabase), copy.filePath(kPlacesDatabase), bound);
        problem != BookmarkProblem::none)
        return problem;
    if (!QFile::exists(profile.filePath(kPlacesLog)))
        return BookmarkProblem::none;
    return copyOne(profile.filePath(kPlacesLog), copy.filePath(kPlacesLog), bound);
}

} // namespace lantrove
