// The three files as other programs leave them: with a byte-order mark,
// deleted, replaced by a link, touched or not during the run.
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QByteArray kMark("\xEF\xBB\xBF");
const QByteArray kFavoritesFile("F0!a1\r\nF3!a3\r\n");

class FilesChangedOutside : public WindowFixture {
protected:
    AddressList &category(int row) const { return window->categoryList(row)->addresses(); }
    QString theirsBesideBox(const QString &name, const QString &what, const QString &saved) const
    {
        return "Le fichier " + folder.path(name) +
               " a été modifié pendant la session : le fusionner en aurait retiré la plupart des lignes.\r" + what +
               " de cette session y ont été " + saved + " ; sa version modifiée a été gardée dans le fichier " +
               folder.path(name + ".nouveau") + ".";
    }
};

// Files an editor saved with a mark: every line is read, none is lost at
// close and no mark is written back; the settings' first section is found.
TEST_F(FilesChangedOutside, AByteOrderMarkIsSkippedWhenReadAndNeverWritten)
{
    startWith(kMark + kFavoritesFile, kMark + "c1\r\nc2\r\n", kMark + kLaidSettingsFile);
    EXPECT_EQ(category(0).items(), QStringList{"a1"});
    EXPECT_EQ(category(3).items(), QStringList{"a3"});
    EXPECT_EQ(captureList()->addresses().items(), (QStringList{"c1", "c2"}));
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QStringLiteral("Mes liens"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("Autre"));

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kFavorites), kFavoritesFile);
    EXPECT_EQ(folder.read(kCaptures), QByteArray("c1\r\nc2\r\n"));
    QByteArray settings = kLaidSettingsFile;
    EXPECT_EQ(folder.read(kSettings), settings.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Autre"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A mark that appears during the run (the file saved again by an editor)
// is skipped by the close's merge too.
TEST_F(FilesChangedOutside, AByteOrderMarkInAFileChangedDuringTheRunIsSkippedByTheMerge)
{
    startWith(kFavoritesFile, "c1\r\n", kLaidSettingsFile);
    folder.write(kFavorites, kMark + "F0!a1\r\nF3!a3\r\nF5!leur\r\n");
    folder.write(kCaptures, kMark + "c1\r\nleur\r\n");
    QByteArray theirSettings = kLaidSettingsFile;
    theirSettings.replace("Couleur Page Html=#FF0000", "Couleur Page Html=#00FF00");
    folder.write(kSettings, kMark + theirSettings);
    category(1).add(QStringLiteral("m"));

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF1!m\r\nF3!a3\r\nF5!leur\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("c1\r\nleur\r\n"));
    EXPECT_EQ(folder.read(kSettings), theirSettings);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Deleted during the run, the settings file comes back with the lines of
// its own that the program read at start, as an emptied one does.
TEST_F(FilesChangedOutside, ADeletedSettingsFileComesBackWithItsForeignLines)
{
    const QByteArray foreign = kLaidSettingsFile + "[Autre]\r\nCl\xe9=1\r\n; une note\r\n";
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "emptied");
        startWith(kFavoritesFile, {}, foreign);
        control<QLineEdit>("Edit1")->setText(QStringLiteral("Neuf"));
        if (deleted)
            ASSERT_TRUE(QFile::remove(folder.path(kSettings)));
        else
            folder.write(kSettings, {});
        EXPECT_TRUE(window->FormClose());
        QByteArray expected = foreign;
        EXPECT_EQ(folder.read(kSettings), expected.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Neuf"));
        window.reset();
    }
}

// A link planted over a file during the run leads to a file the user never
// filed anything in: it is never written through. What it leads to stays
// byte for byte; the window's lines are merged with what it showed, or kept
// as the file with the link beside it.
TEST_F(FilesChangedOutside, ALinkPlantedDuringTheRunIsNotWrittenThrough)
{
    struct Case {
        const char *name;
        QByteArray target;      // what the planted link leads to
        QByteArray favorites;   // the file at close
        bool linkBeside;        // the link itself kept as favoris.fvx.nouveau
    };
    const Case cases[] = {
        {"unrelated", "root:x:0:0:root:/root:/bin/bash\n", "F0!a1\r\nF1!m\r\nF3!a3\r\n", false},
        {"favourites", "F0!a1\r\nF3!a3\r\nF7!autre\r\n", "F0!a1\r\nF1!m\r\nF3!a3\r\nF7!autre\r\n", false},
        {"mostDropped", "F8!autre\r\n", "F0!a1\r\nF1!m\r\nF3!a3\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("cible");
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.target);
        }
        startWith(kFavoritesFile, "c1\r\n", kLaidSettingsFile);
        category(1).add(QStringLiteral("m"));
        for (const QString &name : {kFavorites, kCaptures, kSettings}) {
            ASSERT_TRUE(QFile::remove(folder.path(name)));
            ASSERT_TRUE(QFile::link(target, folder.path(name)));
        }
        dialogs.shown.clear();

        EXPECT_TRUE(window->FormClose());
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.target);
        for (const QString &name : {kFavorites, kCaptures, kSettings})
            EXPECT_FALSE(QFileInfo(folder.path(name)).isSymLink()) << name.toStdString();
        EXPECT_EQ(folder.read(kFavorites), c.favorites);
        const QFileInfo beside(folder.path(kFavorites + ".nouveau"));
        EXPECT_EQ(beside.isSymLink(), c.linkBeside);
        if (c.linkBeside) {
            EXPECT_EQ(beside.symLinkTarget(), target);
            EXPECT_EQ(dialogs.messages().value(0), theirsBesideBox(kFavorites, "Les favoris", "enregistrés"));
        }
        window.reset();
        for (const QString &name : QDir(folder.path({})).entryList(QDir::Files | QDir::System))
            QFile::remove(folder.path(name));
    }
}

// A link that stood there from the start is the user's own: the file it
// leads to is the one written.
TEST_F(FilesChangedOutside, ALinkThatWasThereAtStartIsWrittenThrough)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("favoris.fvx");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kFavoritesFile);
    }
    ASSERT_TRUE(QFile::link(target, folder.path(kFavorites)));
    start();
    category(1).add(QStringLiteral("m"));
    EXPECT_TRUE(window->FormClose());
    EXPECT_TRUE(QFileInfo(folder.path(kFavorites)).isSymLink());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF1!m\r\nF3!a3\r\n"));
}

// Changed behind the program's back with the same size and the same time:
// still seen as changed, and merged.
TEST_F(FilesChangedOutside, AChangeThatKeepsSizeAndTimeIsStillMerged)
{
    startWith(kFavoritesFile, "c1\r\n", kLaidSettingsFile);
    const QByteArray path = QFile::encodeName(folder.path(kFavorites));
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    folder.write(kFavorites, "F0!a1\r\nF3!b3\r\n"); // same length, written in place
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    category(1).add(QStringLiteral("m"));

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF1!m\r\nF3!b3\r\n"));
}

// A signal while the box of a kept file is open saves again inside the box:
// the file beside is written once, and the file holds the window's lines.
TEST_F(FilesChangedOutside, ASaveWhileTheMergeBoxIsOpenKeepsNoSecondCopy)
{
    startWith(kFavoritesFile, "c1\r\nc2\r\n", kLaidSettingsFile);
    folder.write(kFavorites, "F8!autre\r\n");
    category(1).add(QStringLiteral("m"));
    QByteArray onDiskWhileShown;
    bool besideWhileShown = false;
    ScriptedDialogs signalBoxes;
    dialogs.whileMessageShown = [&](const QString &) {
        // Told once it is done: the file and the copy beside are there.
        onDiskWhileShown = folder.read(kFavorites);
        besideWhileShown = folder.exists(kFavorites + ".nouveau");
        EXPECT_TRUE(window->saveFiles(signalBoxes));
    };

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(onDiskWhileShown, QByteArray("F0!a1\r\nF1!m\r\nF3!a3\r\n"));
    EXPECT_TRUE(besideWhileShown);
    EXPECT_EQ(dialogs.messages(), QStringList{theirsBesideBox(kFavorites, "Les favoris", "enregistrés")});
    EXPECT_TRUE(signalBoxes.shown.empty());
    EXPECT_EQ(folder.read(kFavorites + ".nouveau"), QByteArray("F8!autre\r\n"));
    EXPECT_FALSE(folder.exists(kFavorites + ".nouveau-2"));
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF1!m\r\nF3!a3\r\n"));
}

} // namespace
