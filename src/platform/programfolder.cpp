/*
 * Finds the running program and the folder that holds its files. current() reads the program's
 * path from the kernel, then keeps the folder beside it or, for a system-wide install, picks and
 * creates one in the user's data folder. Paths stay bytes during this work, because a name need
 * not be valid UTF-8, and reachableFolder turns the folders into QStrings at the end. inFolder()
 * takes none of these steps and builds a location from the folder it is given.
 */
#include "platform/programfolder.h"

#include "platform/nativepath.h"

#include <QDir>
#include <QFile>

#include <array>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lantrove {

namespace {

// The program file's path as the kernel knows it, as bytes: the toolkit's
// own answer is empty for a path that is not valid UTF-8.
QByteArray ownProgramFile()
{
    QByteArray path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        // readlink cuts a long path without saying so: a length equal to the buffer's may be a cut
        // one, so the read is repeated with 512 bytes, then 1024, until room is left over.
        if (length < path.size()) {
            path.truncate(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    // The final slash is kept, as reachableFolder expects.
    return path.left(path.lastIndexOf('/') + 1);
}

// $HOME, or the account's home when that is unset or not absolute.
QByteArray homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home;
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_dir ? QByteArray(account->pw_dir) : QByteArray();
}

// Each missing folder of the path is made private to the user, as data
// folders are; the home folder itself is never made.
void makeFolders(const QByteArray &folder, const QByteArray &home)
{
    const QByteArray homeWithSlash = home.endsWith('/') ? home : home + '/';
    for (qsizetype slash = folder.indexOf('/', 1); slash > 0; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray part = folder.left(slash + 1);
        // With home "/home/ann", the parts "/home/" and "/home/ann/" are prefixes of it and are
        // skipped; ".local/", "share/" and "lantrove/" below it are made in turn, parent first.
        // For a folder that exists, mkdir fails and leaves its permissions alone.
        if (!homeWithSlash.startsWith(part))
            ::mkdir(part.constData(), 0700);
    }
}

} // namespace

bool isSystemWideInstall(const QByteArray &programFile)
{
    static constexpr std::array<const char *, 4> kSystemFolders{"/usr/", "/opt/", "/snap/", "/app/"};
    for (const char *folder : kSystemFolders) {
        // The slash ending each prefix keeps "/optional/lantrove" from matching "/opt/".
        if (programFile.startsWith(folder))
            return true;
    }
    return false;
}

std::optional<QByteArray> userDataFolder(const QByteArray &xdgDataHome, const QByteArray &home)
{
    const auto withoutEndSlashes = [](QByteArray folder) {
        // A home of "/" becomes empty here, so the result is "/.local/share/lantrove/" without a
        // doubled slash.
        while (folder.endsWith('/'))
            folder.chop(1);
        return folder;
    };
    if (xdgDataHome.startsWith('/'))
        return withoutEndSlashes(xdgDataHome) + "/lantrove/";
    if (home.startsWith('/'))
        return withoutEndSlashes(home) + "/.local/share/lantrove/";
    return std::nullopt;
}

std::optional<ProgramLocation> ProgramLocation::current()
{
    const QByteArray programFile = ownProgramFile();
    // An empty path, from a link that could not be read, stops here too.
    if (!programFile.startsWith('/'))
        return std::nullopt;
    const QByteArray programFolder = folderOf(programFile);
    QByteArray filesFolder = programFolder;
    if (isSystemWideInstall(programFile)) {
        const QByteArray home = homeFolder();
        const std::optional<QByteArray> data = userDataFolder(qgetenv("XDG_DATA_HOME"), home);
        if (!data)
            return std::nullopt;
        // The folders must exist before reachableFolder is called, which has to open one whose
        // name is not valid UTF-8.
        makeFolders(*data, home);
        filesFolder = *data;
    }
    const QString reachedFiles = reachableFolder(filesFolder);
    const QString reachedProgram = reachableFolder(programFolder);
    if (reachedFiles.isEmpty() || reachedProgram.isEmpty())
        return std::nullopt;
    return ProgramLocation{reachedFiles,
                           reachedProgram + QFile::decodeName(programFile.mid(programFolder.size())),
                           filesFolder};
}

// The path is made absolute against the working folder of the moment, so a later change of that
// folder does not move the files.
ProgramLocation ProgramLocation::inFolder(const QString &folder)
{
    const QString withSeparator = QDir(folder).absolutePath() + QLatin1Char('/');
    return {withSeparator, withSeparator + QStringLiteral("Lantrove"), QFile::encodeName(withSeparator)};
}

} // namespace lantrove
