#include "platform/singleinstance.h"

#include "platform/waylandactivation.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <algorithm>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace lantrove {

namespace {

// The first copy listens right after taking the lock: a second copy that
// comes between the two waits this long for it.
constexpr int kHolderAnswerMs = 5000;

// A token line is far shorter.
constexpr qint64 kMaxRequestBytes = 1024;

// The lock lives beside the files, where every copy on them sees it,
// whatever path reached the folder (a link, a bind mount) and whatever
// runtime folder the copy has.
constexpr char kLockName[] = ".lantrove.lock";

// The socket for raising is named after the folder's device and inode, so
// that every path to it gives one name; its own bytes name a folder that
// cannot be looked at.
QString socketNameFor(const QByteArray &folder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    struct stat info {};
    if (::stat(folder.constData(), &info) == 0)
        hash.addData(QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)));
    else
        hash.addData(folder);
    hash.addData(QByteArray::number(::getuid()));
    // A socket's path has room for about a hundred bytes: a short hash.
    return QDir(runtime).filePath(QStringLiteral("lantrove-") +
                                  QString::fromLatin1(hash.result().toHex().left(24)));
}

QByteArray lockPathIn(const QByteArray &folder)
{
    return folder.endsWith('/') ? folder + kLockName : folder + '/' + kLockName;
}

// A folder that takes no new file may still hold the lock file, and a lock
// needs no right to write.
int openLock(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0 ? fd : ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

// The holder's socket as its lock file names it: the copies may each have a
// runtime folder of their own.
QString socketNamedIn(const QByteArray &lockPath)
{
    QFile lock(QFile::decodeName(lockPath));
    if (!lock.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(lock.read(PATH_MAX));
}

// Whether the path still names the open file.
bool namesFile(const QByteArray &path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::stat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

void warn(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

} // namespace

SingleInstance::SingleInstance(const QByteArray &filesFolder, QObject *parent)
    : QObject(parent), name_(socketNameFor(filesFolder)), lockPath_(lockPathIn(filesFolder))
{
}

SingleInstance::~SingleInstance() { release(); }

// The lock file goes with the copy that held it: the folder keeps only the
// user's files.
void SingleInstance::release()
{
    if (server_)
        server_->close();
    if (lockFd_ < 0)
        return;
    if (namesFile(lockPath_, lockFd_))
        ::unlink(lockPath_.constData());
    ::close(std::exchange(lockFd_, -1));
}

SingleInstance::Claim SingleInstance::claim()
{
    // A copy that ends removes its lock file: a lock taken on the file it
    // removed holds nothing, and the next attempt opens the new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Claim claimed = lockFile();
        if (claimed != Claim::First || namesFile(lockPath_, lockFd_)) {
            if (claimed == Claim::First && !name_.isEmpty())
                listen();
            return claimed;
        }
        ::close(lockFd_);
        lockFd_ = -1;
    }
    return Claim::Unknown;
}

SingleInstance::Claim SingleInstance::lockFile()
{
    lockFd_ = openLock(lockPath_);
    // A folder where no lock file can be made: the runtime folder's lock
    // still keeps the copies of this user apart.
    if (lockFd_ < 0 && !name_.isEmpty()) {
        lockPath_ = QFile::encodeName(name_ + QStringLiteral(".lock"));
        lockFd_ = openLock(lockPath_);
    }
    if (lockFd_ < 0) {
        warn(QStringLiteral("Impossible de créer le fichier %1.").arg(QFile::decodeName(lockPath_)));
        return Claim::Unknown;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        return held ? Claim::Taken : Claim::Unknown;
    }
    return Claim::First;
}

// The socket left by a copy that was killed is removed: the lock says that
// no copy listens on it any more.
void SingleInstance::listen()
{
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        warn(QStringLiteral("Impossible de créer le fichier %1 : une autre copie lancée sur ce "
                            "dossier ne pourra pas montrer cette fenêtre.")
                 .arg(name_));
        return;
    }
    // Written where the other copies look for it; a lock file that cannot be
    // written leaves them their own runtime folder's name.
    const QByteArray socket = QFile::encodeName(server_->fullServerName());
    if (::ftruncate(lockFd_, 0) == 0 && ::pwrite(lockFd_, socket.constData(), size_t(socket.size()), 0) < 0)
        (void)::ftruncate(lockFd_, 0);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *other = server_->nextPendingConnection())
            takeRequest(other);
    });
}

// The request is one line, the token; a copy that hangs up before its line
// ends asks all the same.
void SingleInstance::takeRequest(QLocalSocket *other)
{
    auto answer = [this, other] {
        if (other->property("answered").toBool())
            return;
        other->setProperty("answered", true);
        const QByteArray line = other->canReadLine() ? other->readLine(kMaxRequestBytes) : QByteArray();
        other->disconnectFromServer();
        emit showRequested(validActivationToken(line.trimmed()));
    };
    connect(other, &QLocalSocket::disconnected, other, &QObject::deleteLater);
    connect(other, &QLocalSocket::readyRead, this, [other, answer] {
        if (other->canReadLine() || other->bytesAvailable() >= kMaxRequestBytes)
            answer();
    });
    connect(other, &QLocalSocket::disconnected, this, answer);
    if (other->canReadLine())
        answer();
}

bool SingleInstance::askHolderToShow(const QByteArray &activationToken)
{
    const QDeadlineTimer deadline(kHolderAnswerMs);
    QLocalSocket socket;
    for (;;) {
        QString holder = socketNamedIn(lockPath_);
        if (holder.isEmpty())
            holder = name_;
        if (!holder.isEmpty()) {
            socket.connectToServer(holder);
            if (socket.waitForConnected(int(std::min<qint64>(deadline.remainingTime(), 500))))
                break;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(validActivationToken(activationToken) + '\n');
    socket.flush();
    // The holder hangs up once it took the request.
    socket.waitForDisconnected(int(deadline.remainingTime()));
    return true;
}

} // namespace lantrove
