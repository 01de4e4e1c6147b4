#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lantrove {

// Where the program lives and where its three files live, always addressed
// by full path, whatever the working folder.
struct ProgramLocation {
    QString folder;      // where the three files live, with a trailing separator
    QString programFile; // the program file's full path
    // The folder's own bytes: a name that no other folder shares, even when
    // `folder` has to reach it another way.
    QByteArray nativeFolder;

    QString file(const char *name) const { return folder + QLatin1StringView(name); }

    // The running program's: the files live beside the program file, or in
    // the user's data folder (created on the way) when the program is
    // installed system-wide. Nothing when that folder cannot be known.
    static std::optional<ProgramLocation> current();
    // A program file in the given folder (tests run the window elsewhere).
    static ProgramLocation inFolder(const QString &folder);
};

// What the user is told when the folder of the files cannot be known.
inline const QString kUnknownProgramFolder = QStringLiteral(
    "Impossible de trouver le dossier des fichiers du programme.\r"
    "Le programme s'arrête sans rien lire ni enregistrer.");

// Whether a program file sits in a system-wide install: one of the folders
// that packages install into, which its users cannot (and must not) write.
bool isSystemWideInstall(const QByteArray &programFile);

// The program's own folder in the user's data folder, with a trailing '/':
// $XDG_DATA_HOME/lantrove/, or ~/.local/share/lantrove/ when that variable
// is unset or not an absolute path. Nothing without an absolute home.
std::optional<QByteArray> userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home);

} // namespace lantrove
