#include "capture/linux/processsession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <mutex>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lantrove {

namespace {

// A relative WAYLAND_DISPLAY names a socket in the runtime folder;
// without the variable a client takes "wayland-0" there.
QString waylandSocket(const QString &name, const QString &runtimeFolder)
{
    if (name.startsWith(u'/'))
        return QDir::cleanPath(name);
    if (runtimeFolder.isEmpty())
        return {};
    return QDir::cleanPath(runtimeFolder + u'/' + name);
}

// ":0", ":0.0" and "unix:0" are one server; the screen number does not
// change the server.
QString x11Server(QString display)
{
    static const QRegularExpression screen(QStringLiteral("\\.\\d+$"));
    display.remove(screen);
    if (display.startsWith(u"unix:"))
        display.remove(0, 4);
    return display;
}

DesktopSession sessionOf(const QString &wayland, const QString &x11, const QString &sessionId,
                         const QString &runtimeFolder)
{
    DesktopSession session;
    session.runtimeFolder = runtimeFolder;
    session.sessionId = sessionId;
    if (!wayland.isEmpty())
        session.waylandDisplay = waylandSocket(wayland, runtimeFolder);
    if (!x11.isEmpty())
        session.x11Display = x11Server(x11);
    return session;
}

} // namespace

DesktopSession sessionOfEnvironment(const QByteArray &bytes)
{
    QString wayland, x11, sessionId, runtimeFolder;
    for (const QByteArray &entry : bytes.split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = entry.left(equals);
        const QString value = QFile::decodeName(entry.mid(equals + 1));
        if (name == "WAYLAND_DISPLAY")
            wayland = value;
        else if (name == "DISPLAY")
            x11 = value;
        else if (name == "XDG_SESSION_ID")
            sessionId = value;
        else if (name == "XDG_RUNTIME_DIR")
            runtimeFolder = value;
    }
    return sessionOf(wayland, x11, sessionId, runtimeFolder);
}

qint64 waylandCompositorPid(const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return 0;
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return 0;
    qint64 pid = 0;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid())
        pid = peer.pid;
    ::close(socket);
    return pid;
}

DesktopSession ownSession()
{
    DesktopSession own = sessionOf(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"),
                                   qEnvironmentVariable("XDG_SESSION_ID"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Asked once per socket: the compositor lives as long as the desktop.
    static std::mutex mutex;
    static QString askedSocket;
    static qint64 compositor = 0;
    const std::lock_guard lock(mutex);
    if (own.waylandDisplay != askedSocket) {
        askedSocket = own.waylandDisplay;
        compositor = waylandCompositorPid(askedSocket);
    }
    own.compositorPid = compositor;
    return own;
}

bool sameDesktop(const DesktopSession &process, const DesktopSession &own)
{
    // Programs started by the user's service manager carry no session id:
    // only two different ones tell two logins apart.
    if (!process.sessionId.isEmpty() && !own.sessionId.isEmpty() && process.sessionId != own.sessionId)
        return false;
    if (!process.runtimeFolder.isEmpty() && !own.runtimeFolder.isEmpty() &&
        QDir::cleanPath(process.runtimeFolder) != QDir::cleanPath(own.runtimeFolder))
        return false;
    // A Wayland client talks to its compositor; the X server is its
    // compositor's too (XWayland), or the desktop's when there is no Wayland.
    if (!process.waylandDisplay.isEmpty() && !own.waylandDisplay.isEmpty())
        return process.waylandDisplay == own.waylandDisplay;
    return !own.x11Display.isEmpty() && process.x11Display == own.x11Display;
}

} // namespace lantrove
