#pragma once

#include <QString>

namespace lantrove {

// Where the program lives: its three files are always addressed by full path
// in its folder, whatever the working folder.
struct ProgramLocation {
    QString folder;      // with a trailing separator
    QString programFile; // the program file's full path

    QString file(const char *name) const { return folder + QLatin1StringView(name); }

    // The running program's own location.
    static ProgramLocation current();
    // A program file in the given folder (tests run the window elsewhere).
    static ProgramLocation inFolder(const QString &folder);
};

} // namespace lantrove
