#include "platform/desktopopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace lantrove {

bool openWithDesktop(const QUrl &url)
{
#ifdef Q_OS_UNIX
    // Looked up on each use, so that the opener the session names now is the
    // one that runs.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
#endif
    return QDesktopServices::openUrl(url);
}

} // namespace lantrove
