/*
 * Checks where the program keeps its files and how it reaches folders whose names Qt cannot
 * express. A system-wide install sends the files to a folder of the user, worked out from
 * XDG_DATA_HOME and HOME. Folder names are handled as bytes; reachableFolder turns them into a
 * path that Qt can open, and shownPath turns that path back into one fit for messages.
 */
#include "platform/error.h"
#include "platform/nativepath.h"
#include "platform/programfolder.h"

#include "support/qtprint.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lantrove;

TEST(ProgramFolder, FilesMoveToTheUserOnlyForSystemWideInstalls)
{
    // Whole folder names count, and only from the root: /usrlocal is not /usr, and a "usr" inside
    // a home does not matter.
    const struct {
        const char *programFile;
        bool systemWide;
    } cases[] = {
        {"/usr/lib/lantrove/Lantrove", true},
        {"/usr/local/bin/Lantrove", true},
        {"/opt/lantrove/Lantrove", true},
        {"/snap/lantrove/x1/Lantrove", true},
        {"/app/bin/Lantrove", true},
        {"/home/anne/.local/share/lantrove/Lantrove", false},
        {"/home/anne/usr/Lantrove", false},
        {"/usrlocal/Lantrove", false},
        {"/tmp/Lantrove", false},
        {"/Lantrove", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSystemWideInstall(c.programFile), c.systemWide) << c.programFile;
}

TEST(ProgramFolder, UserDataFolderFollowsXdgDataHomeThenHome)
{
    // The result ends in exactly one slash, whether or not the variable did. With neither variable
    // giving an absolute path there is no folder at all.
    const struct {
        const char *xdgDataHome;
        const char *home;
        std::optional<QByteArray> folder;
    } cases[] = {
        {"", "/home/anne", "/home/anne/.local/share/lantrove/"},
        {"/data/anne/", "/home/anne", "/data/anne/lantrove/"},
        {"/data/anne", "", "/data/anne/lantrove/"},
        // A relative XDG_DATA_HOME is to be ignored.
        {"data", "/home/anne", "/home/anne/.local/share/lantrove/"},
        {"", "/", "/.local/share/lantrove/"},
        {"", "/home/b\xff", "/home/b\xff/.local/share/lantrove/"},
        {"", "", std::nullopt},
        {"", "home", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home), c.folder) << c.xdgDataHome << " " << c.home;
}

// Qt cannot spell such a name: the same bytes must be reached all the same,
// and messages show the folder under its own name, not the way it is reached.
TEST(ProgramFolder, AFolderNameThatIsNotUtf8IsReachedByItsOwnBytes)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray base = QFile::encodeName(scratch.path());
    // The byte FF occurs in no valid UTF-8 text, so this name has no QString that encodes back to
    // it; the folder is therefore made by the system call.
    const QByteArray odd = base + "/bad\xff/";
    ASSERT_EQ(::mkdir(odd.constData(), 0700), 0);

    const QString reached = reachableFolder(odd);
    ASSERT_FALSE(reached.isEmpty());
    EXPECT_EQ(reachableFolder(odd), reached) << "one descriptor per folder";
    // QSaveFile writes to a temporary file and renames it at commit, so both creating and renaming
    // have to work through the reached path.
    QSaveFile file(reached + QStringLiteral("favoris.fvx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("F0!http://a.example/\r\n");
    ASSERT_TRUE(file.commit());

    // Opened by its bytes and without Qt, as independent proof of where the file went.
    const int written = ::open((odd + "favoris.fvx").constData(), O_RDONLY);
    ASSERT_GE(written, 0) << "the file is not in the folder of those bytes";
    char bytes[64] = {};
    // 3 characters for "F0!", 17 for the address and 2 for the line end make 22; the zeroed buffer
    // ends the string for the comparison below.
    EXPECT_EQ(::read(written, bytes, sizeof bytes), 22);
    ::close(written);
    EXPECT_STREQ(bytes, "F0!http://a.example/\r\n");

    // The byte that cannot be decoded is shown as the replacement character U+FFFD.
    const QString shown = QFile::decodeName(base) + QStringLiteral("/bad\uFFFD/favoris.fvx");
    EXPECT_EQ(shownPath(reached + QStringLiteral("favoris.fvx")), shown);
    EXPECT_EQ(Error::cannotOpen(reached + QStringLiteral("favoris.fvx")).message(),
              QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(shown));

    // A valid name is its own path, and one that cannot be opened gives none.
    const QByteArray plain = base + "/caf\xc3\xa9/";
    EXPECT_EQ(reachableFolder(plain), QFile::decodeName(plain));
    EXPECT_EQ(shownPath(QFile::decodeName(plain) + QStringLiteral("x")), QFile::decodeName(plain) + QStringLiteral("x"));
    EXPECT_TRUE(reachableFolder(base + "/missing\xff/").isEmpty());

    // QTemporaryDir cannot spell the odd name either.
    ::unlink((odd + "favoris.fvx").constData());
    ::rmdir(odd.constData());
}
