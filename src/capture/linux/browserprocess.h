#pragma once

#include "capture/linux/browserwindow.h"
#include "capture/linux/processsession.h"

#include <QString>
#include <optional>
#include <vector>

namespace lantrove {

// The main processes of the user's running browsers that show their windows
// on the user's desktop (own), of one family or all, leaving out these
// processes (those whose windows were found elsewhere). Their windows have
// no known title or id.
std::vector<BrowserWindow> ownBrowserProcesses(std::optional<BrowserFamily> family = std::nullopt,
                                               const std::vector<qint64> &leftOut = {},
                                               const QString &procRoot = QStringLiteral("/proc"),
                                               const DesktopSession &own = ownSession());

// The process that a compositor names for a window of this family, when it
// is the main process of one of the user's browsers of that family, on the
// desktop own.
std::optional<BrowserWindow> browserProcessOf(qint64 pid, BrowserFamily family,
                                              const QString &procRoot = QStringLiteral("/proc"),
                                              const DesktopSession &own = ownSession());

// Whether the process shows its windows on the desktop own: another login,
// another display or no display at all are not the user's desktop. A process
// whose environment cannot be read is not taken either.
bool onDesktop(qint64 pid, const DesktopSession &own = ownSession(),
               const QString &procRoot = QStringLiteral("/proc"));

} // namespace lantrove
