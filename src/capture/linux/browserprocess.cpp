#include "capture/linux/browserprocess.h"

#include "capture/linux/processfiles.h"
#include "capture/linux/processstart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace lantrove {

namespace {

// Helpers of a browser (renderers, GPU, content processes) carry a switch
// that says so; the main process does not.
bool isMainProcess(const QByteArray &commandLine)
{
    return !commandLine.contains("--type=") && !commandLine.contains("-contentproc");
}

} // namespace

bool onDesktop(qint64 pid, const DesktopSession &own, const QString &procRoot)
{
    const QString file = QStringLiteral("%1/%2/environ").arg(procRoot).arg(pid);
    return sameDesktop(sessionOfEnvironment(readProcessFile(file)), own);
}

std::optional<BrowserWindow> newestBrowserProcess(const QString &procRoot, const DesktopSession &own)
{
    std::optional<BrowserWindow> newest;
    qint64 newestStart = -1;
    const QDir proc(procRoot);
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString process = proc.filePath(entry) + u'/';
        // Only the user's own browsers: another user's files are not ours to read.
        if (QFileInfo(process).ownerId() != ::getuid())
            continue;
        const QString program = QFileInfo(processLink(process + QStringLiteral("exe"))).fileName();
        const std::optional<BrowserFamily> family = browserFamilyOfProgram(program);
        if (!family || !isMainProcess(readProcessFile(process + QStringLiteral("cmdline"))) ||
            !onDesktop(pid, own, procRoot))
            continue;
        const qint64 start = processStartTicks(readProcessFile(process + QStringLiteral("stat")));
        if (start > newestStart) {
            newestStart = start;
            newest = BrowserWindow{0, pid, *family, {}};
        }
    }
    return newest;
}

} // namespace lantrove
