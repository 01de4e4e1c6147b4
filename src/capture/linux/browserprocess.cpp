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

constexpr int kParentsAsked = 4;

// Zeros where an environment was: not empty (unreadable), yet nothing left.
bool isWiped(const QByteArray &environment)
{
    return !environment.isEmpty() && environment.count('\0') == environment.size();
}

} // namespace

bool onDesktop(qint64 pid, const DesktopSession &own, const QString &procRoot)
{
    // Chromium writes its process titles over its environment: the session
    // it was started in is then its launcher's, a few parents up at most.
    for (int level = 0; level < kParentsAsked && pid > 1; ++level) {
        const QString process = QStringLiteral("%1/%2/").arg(procRoot).arg(pid);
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

std::optional<BrowserWindow> newestOf(std::optional<BrowserFamily> onlyFamily, const std::vector<qint64> &leftOut,
                                      const QString &procRoot, const DesktopSession &own)
{
    std::optional<BrowserWindow> newest;
    qint64 newestStart = -1;
    const QDir proc(procRoot);
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || std::find(leftOut.begin(), leftOut.end(), pid) != leftOut.end())
            continue;
        const std::optional<BrowserFamily> family = ownBrowserFamily(pid, procRoot, own);
        if (!family || (onlyFamily && family != onlyFamily))
            continue;
        const qint64 start = processStartTicks(readProcessFile(proc.filePath(entry) + QStringLiteral("/stat")));
        if (start > newestStart) {
            newestStart = start;
            newest = BrowserWindow{0, pid, *family, {}};
        }
    }
    return newest;
}

} // namespace

std::optional<BrowserWindow> browserProcessOf(qint64 pid, BrowserFamily family, const QString &procRoot,
                                              const DesktopSession &own)
{
    if (ownBrowserFamily(pid, procRoot, own) != family)
        return std::nullopt;
    return BrowserWindow{0, pid, family, {}};
}

std::optional<BrowserWindow> newestBrowserProcess(const QString &procRoot, const DesktopSession &own)
{
    return newestOf(std::nullopt, {}, procRoot, own);
}

std::optional<BrowserWindow> newestBrowserProcess(BrowserFamily family, const std::vector<qint64> &leftOut,
                                                  const QString &procRoot, const DesktopSession &own)
{
    return newestOf(family, leftOut, procRoot, own);
}

} // namespace lantrove
