#include "platform/singleinstance.h"

#include "platform/waylandactivation.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lantrove {

namespace {

// The first copy listens right after taking the lock: a second copy that
// comes between the two waits this long for it.
constexpr int kHolderAnswerMs = 5000;

// A token line is far shorter.
constexpr qint64 kMaxRequestBytes = 1024;

// The same folder reached by another path (a link, "..") is the same
// folder; its own bytes name it even when they are not valid UTF-8.
QString nameFor(const QByteArray &folder)
{
    char resolved[PATH_MAX];
    const QByteArray canonical = ::realpath(folder.constData(), resolved) ? QByteArray(resolved) : folder;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(canonical);
    hash.addData(QByteArray::number(::getuid()));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // A socket's path has room for about a hundred bytes: a short hash.
    return QDir(runtime).filePath(QStringLiteral("lantrove-") +
                                  QString::fromLatin1(hash.result().toHex().left(24)));
}

void warn(const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }

} // namespace

SingleInstance::SingleInstance(const QByteArray &filesFolder, QObject *parent)
    : QObject(parent), name_(nameFor(filesFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (name_.isEmpty())
        return Claim::Unknown;
    const QByteArray lockPath = QFile::encodeName(name_ + QStringLiteral(".lock"));
    lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        warn(QStringLiteral("Impossible de créer le fichier %1.").arg(QFile::decodeName(lockPath)));
        return Claim::Unknown;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        return held ? Claim::Taken : Claim::Unknown;
    }
    listen();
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
        socket.connectToServer(name_);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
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
