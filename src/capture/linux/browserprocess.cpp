#include "capture/linux/browserprocess.h"

#include "capture/linux/processfiles.h"
#include "capture/linux/processstart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace lantrove {

namespace {

// Helpers of a browser (renderers, GPU, content processes) carry a switch
// that says so; the main process does not.
bool isMainProcess(const QByteArray &commandLine)
{
    return !commandLine.contains("--type=") && !commandLine.contains("-contentproc");
}

// Far more than any launcher's chain; a loop in a made-up /proc ends too.
constexpr int kParentsAsked = 64;
// What the kernel writes for a process outside any login (started by the
// service manager, or where logins are not counted).
const QByteArray kNoLoginSession = QByteArrayLiteral("4294967295");

// The kernel's login session of the process; empty when none or unknown.
QByteArray loginSessionOf(const QString &process)
{
    const QByteArray session = readProcessFile(process + QStringLiteral("sessionid")).trimmed();
    return session == kNoLoginSession ? QByteArray() : session;
}

// Zeros where an environment was: not empty (unreadable), yet nothing left.
bool isWiped(const QByteArray &environment)
{
    return !environment.isEmpty() && environment.count('\0') == environment.size();
}

} // namespace

bool onDesktop(qint64 pid, const DesktopSession &own, const QString &procRoot)
{
    // Another login, as the kernel counts them, is another desktop.
    const QByteArray ownLogin = loginSessionOf(QStringLiteral("%1/self/").arg(procRoot));
    // Chromium writes its process titles over its environment: the session
    // it was started in is then its launcher's, up its parents. A program
    // that the compositor started itself (from the dash) may carry no
    // display: the compositor is the desktop.
    for (int level = 0; level < kParentsAsked && pid > 1; ++level) {
        const QString process = QStringLiteral("%1/%2/").arg(procRoot).arg(pid);
        const QByteArray login = loginSessionOf(process);
        if (!login.isEmpty() && !ownLogin.isEmpty() && login != ownLogin)
            return false;
        if (own.compositorPid > 0 && pid == own.compositorPid)
            return true;
        const QByteArray environment = readProcessFile(process + QStringLiteral("environ"));
        if (!isWiped(environment))
            return sameDesktop(sessionOfEnvironment(environment), own);
        pid = processParent(readProcessFile(process + QStringLiteral("stat")));
    }
    return false;
}

namespace {

// The family of the process when it is the main process of one of the
// user's browsers, showing its windows on the desktop own.
std::optional<BrowserFamily> ownBrowserFamily(qint64 pid, const QString &procRoot, const DesktopSession &own)
{
    const QString process = QStringLiteral("%1/%2/").arg(procRoot).arg(pid);
    // Only the user's own browsers: another user's files are not ours to read.
    if (pid <= 0 || QFileInfo(process).ownerId() != ::getuid())
        return std::nullopt;
    const QString program = QFileInfo(processLink(process + QStringLiteral("exe"))).fileName();
    const std::optional<BrowserFamily> family = browserFamilyOfProgram(program);
    if (!family || !isMainProcess(readProcessFile(process + QStringLiteral("cmdline"))) ||
        !onDesktop(pid, own, procRoot))
        return std::nullopt;
    return family;
}

} // namespace

std::vector<BrowserWindow> ownBrowserProcesses(std::optional<BrowserFamily> onlyFamily,
                                               const std::vector<qint64> &leftOut, const QString &procRoot,
                                               const DesktopSession &own)
{
    std::vector<BrowserWindow> found;
    const QDir proc(procRoot);
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || std::find(leftOut.begin(), leftOut.end(), pid) != leftOut.end())
            continue;
        const std::optional<BrowserFamily> family = ownBrowserFamily(pid, procRoot, own);
        if (family && (!onlyFamily || family == onlyFamily))
            found.push_back(BrowserWindow{0, pid, *family, {}, {}});
    }
    return found;
}

std::optional<BrowserWindow> browserProcessOf(qint64 pid, BrowserFamily family, const QString &procRoot,
                                              const DesktopSession &own)
{
    if (ownBrowserFamily(pid, procRoot, own) != family)
        return std::nullopt;
    return BrowserWindow{0, pid, family, {}, {}};
}

} // namespace lantrove
