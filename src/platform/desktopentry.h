#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace lantrove {

// The keys of a desktop entry file's [Desktop Entry] group, their escapes
// (\s, \n, \t, \r, \\) undone; localised keys left out.
struct DesktopEntry {
    QString name, exec, tryExec, icon, path, type;
    bool hidden = false;
};
std::optional<DesktopEntry> readDesktopEntry(const QString &file);

// A program and its arguments, started without a shell.
struct DesktopCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// The entry's Exec line split as the desktop splits it (quotes and their
// escapes), its field codes replaced for one address: %u and %U by the
// address, %f and %F by a file address's local path (the address itself
// otherwise), %i, %c and %k by the icon, name and entry file; %% is a percent
// sign and the obsolete codes go. With no address code the address comes
// last. Nothing when the line is empty or its quotes do not close.
std::optional<DesktopCommand> commandFor(const DesktopEntry &entry, const QString &entryFile, const QUrl &url);

} // namespace lantrove
