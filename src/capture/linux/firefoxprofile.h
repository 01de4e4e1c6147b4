#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace lantrove {

// The profile folder of a running Firefox process: the one whose lock file
// (.parentlock) the process holds open, as /proc shows to its own user and to
// root; else, among the profiles of the user's profile folders (~/.mozilla/firefox,
// ~/.config/mozilla/firefox, and those of the Snap and Flatpak packages), the one whose
// lock link names the process; else the default profile: an installation's
// (installs.ini, or profiles.ini's [Install...]), else the one marked
// Default=1, a locked one first. Empty when there is none. The roots of /proc
// and of the home folder are parameters for the tests.
QString firefoxProfileOfProcess(qint64 pid, const QString &procRoot = QStringLiteral("/proc"),
                                const QString &homeFolder = QDir::homePath());

} // namespace lantrove
