#pragma once

#include <QString>
#include <QStringList>

namespace lantrove {

// The program's own GNOME Shell extension, which tells the program the
// shell's windows and the order the user used them in.
inline const QString kGnomeExtensionUuid = QStringLiteral("lantrove-windows@lantrove");

enum class GnomeExtensionState {
    noShell,       // not on GNOME Shell, or it does not answer
    enabled,
    disabled,      // known to the shell: it can be enabled at once
    needsLogin,    // installed since the shell started: it knows it after the next login
    absent,        // not installed, or broken
};

// Where a shell looks for extensions: $XDG_DATA_HOME (or ~/.local/share)
// then $XDG_DATA_DIRS (or /usr/local/share:/usr/share), each with
// gnome-shell/extensions/<uuid>.
QStringList gnomeExtensionFolders();

// What the running shell of the session bus says of the extension, or the
// disk where it does not know it.
GnomeExtensionState gnomeExtensionState();

// Asks the shell to enable it (and the user's extensions, when they were
// turned off), then waits a moment for it to answer; whether it answers.
bool enableGnomeExtension();

} // namespace lantrove
