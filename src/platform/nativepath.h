#pragma once

#include <QByteArray>
#include <QString>

namespace lantrove {

// A folder given by its own bytes (with a trailing '/'), as a path that Qt
// opens as that very folder. Qt reads and writes file names as UTF-8, so a
// name that is not valid UTF-8 cannot be spelt in a QString: such a folder
// is reached through a descriptor held open on it for the rest of the run.
// Empty when such a folder cannot be opened.
QString reachableFolder(const QByteArray &folder);

// A path as the user should read it: under a folder reached through a
// descriptor, the folder's own name, as near as text can show it.
QString shownPath(const QString &path);

} // namespace lantrove
