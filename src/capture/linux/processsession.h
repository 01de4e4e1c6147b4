#pragma once

#include <QByteArray>
#include <QString>

namespace lantrove {

// Where a process shows its windows, from its environment: the display
// servers it talks to and the login session it was started in.
struct DesktopSession {
    QString waylandDisplay; // the socket's full path, empty without one
    QString x11Display;     // ":0" for ":0.0", "unix:0", "localhost:10" kept as is
    QString sessionId;      // XDG_SESSION_ID, empty when not set
    QString runtimeFolder;  // XDG_RUNTIME_DIR, empty when not set
    // Ours only: the compositor at the other end of our Wayland socket, as
    // the kernel tells it; 0 when unknown. A program it starts itself (a
    // launcher's or dash's) may carry no display of its own.
    qint64 compositorPid = 0;

    bool hasDisplay() const { return !waylandDisplay.isEmpty() || !x11Display.isEmpty(); }
};

// From the bytes of /proc/PID/environ.
DesktopSession sessionOfEnvironment(const QByteArray &bytes);

// The program's own.
DesktopSession ownSession();

// The process listening on this Wayland socket (its full path); 0 when none
// or unknown.
qint64 waylandCompositorPid(const QString &socketPath);

// Whether a process shows its windows where the user sees ours: one of its
// display servers is one of ours, and nothing says it belongs to another
// login. A process with no display at all (a tool's headless browser) is
// nobody's desktop.
bool sameDesktop(const DesktopSession &process, const DesktopSession &own);

} // namespace lantrove
