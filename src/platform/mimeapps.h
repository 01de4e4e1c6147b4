#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace lantrove {

// The desktop entry file of the program that the desktop opens a type with
// (a scheme handler such as x-scheme-handler/http), found as the desktop
// finds it: the defaults of the mimeapps.list files of XDG_CONFIG_HOME,
// XDG_CONFIG_DIRS, XDG_DATA_HOME/applications and
// XDG_DATA_DIRS/applications (each desktop's of XDG_CURRENT_DESKTOP before
// the common one), then their added associations, then the installed entries
// that name the type; an entry removed, hidden or whose program is missing
// does not count. Nothing when no program takes the type.
std::optional<QString> defaultHandlerEntry(const QString &type, const QProcessEnvironment &environment);

} // namespace lantrove
