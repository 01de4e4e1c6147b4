#include "platform/desktopopener.h"

#include "platform/desktopentry.h"
#include "platform/mimeapps.h"

#include <QProcess>
#include <QStandardPaths>

namespace lantrove {

bool openInWebBrowser(const QUrl &url)
{
    // Looked up on each use: the browser the user chose now is the one that runs.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const std::optional<QString> file = defaultHandlerEntry(QStringLiteral("x-scheme-handler/http"), environment)) {
        if (const std::optional<DesktopEntry> entry = readDesktopEntry(*file)) {
            if (const std::optional<DesktopCommand> command = commandFor(*entry, *file, url)) {
                const QString program = QStandardPaths::findExecutable(command->program);
                if (!program.isEmpty() &&
                    QProcess::startDetached(program, command->arguments, command->workingFolder))
                    return true;
            }
        }
    }
    const QString system = QStandardPaths::findExecutable(QStringLiteral("x-www-browser"));
    return !system.isEmpty() && QProcess::startDetached(system, {url.toString(QUrl::FullyEncoded)});
}

} // namespace lantrove
