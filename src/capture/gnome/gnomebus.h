#pragma once

#include <QDBusConnection>
#include <QString>

namespace lantrove {

// The names the shell and the program's extension answer under.
inline const QString kShellService = QStringLiteral("org.gnome.Shell");
inline const QString kShellPath = QStringLiteral("/org/gnome/Shell");
inline const QString kShellExtensions = QStringLiteral("org.gnome.Shell.Extensions");
inline const QString kWindowsService = QStringLiteral("org.lantrove.Windows");
inline const QString kWindowsPath = QStringLiteral("/org/lantrove/Windows");
inline const QString kWindowsInterface = QStringLiteral("org.lantrove.Windows");

// Whether the extension's name is held by the shell's own connection.
bool extensionIsTheShells(const QDBusConnection &bus);

} // namespace lantrove
