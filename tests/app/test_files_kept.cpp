// What the user filed survives whatever happens to the three files while the
// program runs: changed on disk, unreadable, special, in a folder that takes
// no new file.
#include "support/windowfixture.h"

#include "platform/guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QByteArray kFavoritesFile("F0!a1\r\nF0!\r\nF3!a3\r\nF9!b!c\r\n");

class FilesKept : public WindowFixture {
protected:
    AddressList &category(int row) const { return window->categoryList(row)->addresses(); }
    QString openError(const QString &name) const { return "Impossible d'ouvrir le fichier " + folder.path(name) + "."; }
    // What the box names and the participle that agrees with it.
    QString keptBeside(const QString &name, const QString &what, const QString &beside) const
    {
        return "Le fichier " + folder.path(name) + " n'a pas pu être lu : il est laissé tel quel.\r" + what +
               " de cette session sont " + savedAs(what) + " dans le fichier " + folder.path(beside) + ".";
    }
    QString theirsBeside(const QString &name, const QString &what, const QString &beside) const
    {
        return "Le fichier " + folder.path(name) +
               " a été modifié pendant la session : le fusionner en aurait retiré la plupart des lignes.\r" + what +
               " de cette session y ont été " + savedAs(what) +
               " ; sa version modifiée a été gardée dans le fichier " + folder.path(beside) + ".";
    }
    static QString savedAs(const QString &what)
    {
        return what == "Les adresses capturées" ? "enregistrées" : "enregistrés";
    }
    void typeInto(const char *edit, const QString &text)
    {
        auto *line = control<QLineEdit>(edit);
        line->clear();
        QTest::keyClicks(line, text);
    }
};

// The other side (a sync service, an editor) changed each file while the
// window ran; the window's own changes and theirs both reach the disk.
TEST_F(FilesKept, FilesChangedOnDiskAreMergedAtClose)
{
    startWith(kFavoritesFile, "old\r\n", kLaidSettingsFile);
    showActive();

    // Theirs: a3 deleted, F1!t added; a capture added; the title changed and
    // a section of their own added.
    folder.write(kFavorites, "F0!a1\r\nF0!\r\nF1!t\r\nF9!b!c\r\n");
    folder.write(kCaptures, "old\r\nleur\r\n");
    QByteArray theirSettings = kLaidSettingsFile;
    theirSettings.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Le leur");
    theirSettings += "[Autre]\r\nCl\xe9=1\r\n";
    folder.write(kSettings, theirSettings);

    // Ours: o added to F0, b!c deleted from F9, a capture added, a personal
    // category's edit changed.
    category(0).add(QStringLiteral("o"));
    category(9).removeAt(0);
    captureList()->addresses().add(QStringLiteral("nôtre"));
    typeInto("editperso2", QStringLiteral("Bricolage"));

    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\nF0!o\r\nF1!t\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\nn\xf4tre\r\nleur\r\n"));
    QByteArray settings = theirSettings;
    settings.replace("Rubrique Perso2=Tap\xe9", "Rubrique Perso2=Bricolage");
    EXPECT_EQ(folder.read(kSettings), settings);
}

// A second close of the same run (the first one stopped at a later file)
// merges against what the first one wrote: nothing comes back twice.
TEST_F(FilesKept, AnotherCloseOfTheRunMergesAgainstWhatTheLastOneWrote)
{
    startWith(kFavoritesFile, "old\r\n", kLaidSettingsFile);
    folder.write(kCaptures, "old\r\nleur\r\n");
    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\nleur\r\n"));
    captureList()->addresses().removeAt(0);
    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kCaptures), QByteArray("leur\r\n"));
    EXPECT_EQ(folder.read(kFavorites), kFavoritesFile);
}

// Bytes that hold no line either format accepts: no "!" and no "[".
QByteArray junk()
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i) {
        const char c = char((i * 131 + 7) % 256);
        bytes += (c == '!' || c == '[') ? 'x' : c;
    }
    return bytes;
}

struct Tampering {
    const char *name;
    QByteArray favorites, captures, settings;
    bool besides; // each file's disk version goes beside it
};

class TamperedWhileRunning : public FilesKept, public ::testing::WithParamInterface<Tampering> {};

// What the other side left (a sync conflict, a full disk, a crashed editor)
// never takes away what the user had: an emptied or junk file counts as
// gone, a merge that drops most of the lines keeps the window's version and
// puts theirs beside it, byte for byte, with a box.
TEST_P(TamperedWhileRunning, TheWindowsVersionIsWrittenAndNothingOfTheirsIsLost)
{
    const Tampering &tampering = GetParam();
    startWith(kFavoritesFile, "c1\r\nc2\r\n", kLaidSettingsFile);
    showActive();
    folder.write(kFavorites, tampering.favorites);
    folder.write(kCaptures, tampering.captures);
    folder.write(kSettings, tampering.settings);
    category(1).add(QStringLiteral("m"));

    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\nF1!m\r\nF3!a3\r\nF9!b!c\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("c1\r\nc2\r\n"));
    QByteArray settings = kLaidSettingsFile;
    EXPECT_EQ(folder.read(kSettings), settings.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Mes liens"));

    QStringList expectedBoxes;
    const auto beside = [&](const QString &name, const QByteArray &theirs, const QString &what) {
        const bool kept = tampering.besides && !theirs.isEmpty() && (theirs != junk() || name == kCaptures);
        EXPECT_EQ(folder.exists(name + ".nouveau"), kept) << name.toStdString();
        if (!kept)
            return;
        EXPECT_EQ(folder.read(name + ".nouveau"), theirs) << name.toStdString();
        expectedBoxes << theirsBeside(name, what, name + ".nouveau");
    };
    beside(kFavorites, tampering.favorites, "Les favoris");
    beside(kSettings, tampering.settings, "Les réglages");
    beside(kCaptures, tampering.captures, "Les adresses capturées");
    EXPECT_EQ(dialogs.messages(), expectedBoxes);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, TamperedWhileRunning,
    ::testing::Values(Tampering{"emptied", {}, {}, {}, false},
                      // Junk in the capture list is lines like any other:
                      // it replaces them all, so it goes beside.
                      Tampering{"junk", junk(), junk(), junk(), true},
                      Tampering{"mostLinesDropped", "F0!a1\r\nF5!autre\r\n", "autre\r\n",
                                "[General]\r\nTitre Page Html=Autre\r\n", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Nothing done in the window and the favourites emptied elsewhere: the
// window showed them until the close, the close keeps them.
TEST_F(FilesKept, AFileEmptiedWhileNothingChangedKeepsWhatTheWindowShowed)
{
    startWith(kFavoritesFile, "c1\r\n", kLaidSettingsFile);
    folder.write(kFavorites, {});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.read(kFavorites), kFavoritesFile);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Fewer than half of the lines dropped is a merge like any other.
TEST_F(FilesKept, AMergeThatDropsHalfOrLessStaysAMerge)
{
    startWith(kFavoritesFile, "c1\r\nc2\r\n", kLaidSettingsFile);
    folder.write(kFavorites, "F0!a1\r\nF0!\r\n");
    folder.write(kCaptures, "c1\r\n");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("c1\r\n"));
    EXPECT_TRUE(dialogs.shown.empty());
}

struct Unreadable {
    const char *kind;
    void (*make)(const QString &path);
};

class UnreadableAtStart : public FilesKept, public ::testing::WithParamInterface<Unreadable> {
protected:
    bool sameAsMade(const QString &name) const
    {
        const QFileInfo info(folder.path(name));
        return QStringLiteral("directory") == GetParam().kind ? info.isDir()
               : QStringLiteral("fifo") == GetParam().kind    ? !info.isFile() && info.exists()
                                                              : info.isSymLink();
    }
};

// Unreadable at start-up: the usual box and an empty list; at close the
// file stays, the run's version goes beside it and a box says where; the
// next start reads the original again.
TEST_P(UnreadableAtStart, TheFileStaysAndTheRunsVersionGoesBesideIt)
{
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        GetParam().make(folder.path(name));
    folder.write(kFavorites + ".nouveau", "F0!d'une session passée\r\n");
    start();
    EXPECT_EQ(dialogs.errors(), (QStringList{openError(kFavorites), openError(kCaptures)}));
    category(3).add(QStringLiteral("classée"));
    captureList()->addresses().add(QStringLiteral("capturée"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("Titre"));
    dialogs.shown.clear();

    for (int close = 0; close < 2; ++close) {
        EXPECT_TRUE(window->FormClose());
        EXPECT_EQ(dialogs.messages(),
                  (QStringList{keptBeside(kFavorites, "Les favoris", kFavorites + ".nouveau-2"),
                               keptBeside(kSettings, "Les réglages", kSettings + ".nouveau"),
                               keptBeside(kCaptures, "Les adresses capturées", kCaptures + ".nouveau")}));
        dialogs.shown.clear();
    }
    EXPECT_EQ(folder.read(kFavorites + ".nouveau"), QByteArray("F0!d'une session passée\r\n"));
    EXPECT_EQ(folder.read(kFavorites + ".nouveau-2"), QByteArray("F3!class\xe9" "e\r\n"));
    EXPECT_FALSE(folder.exists(kFavorites + ".nouveau-3"));
    EXPECT_EQ(folder.read(kCaptures + ".nouveau"), QByteArray("captur\xe9" "e\r\n"));
    EXPECT_TRUE(folder.read(kSettings + ".nouveau").startsWith("[General]\r\nTitre Page Html=Titre\r\n"));
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        EXPECT_TRUE(sameAsMade(name)) << name.toStdString();

    window.reset();
    start();
    EXPECT_EQ(dialogs.errors(), (QStringList{openError(kFavorites), openError(kCaptures)}));
    EXPECT_TRUE(category(3).items().isEmpty());
}

// Nothing filed in a list of an unread file: nothing to keep, no box.
TEST_P(UnreadableAtStart, NothingFiledGivesNoBoxAndNoFile)
{
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        GetParam().make(folder.path(name));
    start();
    dialogs.shown.clear();
    EXPECT_TRUE(window->FormClose());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(QDir(folder.path({})).entryList(QDir::Files | QDir::NoDotAndDotDot).filter(".nouveau"),
              QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, UnreadableAtStart,
    ::testing::Values(
        Unreadable{"directory", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }},
        // Opening a pipe would wait for a writer for good.
        Unreadable{"fifo", [](const QString &path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }},
        // Reading it would fill the memory.
        Unreadable{"link to /dev/zero", [](const QString &path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.kind);
        return name.replace(u' ', u'_').remove(u'/').toStdString();
    });

// Readable at start, unreadable at close: never replaced either.
TEST_F(FilesKept, AFileThatBecameUnreadableIsNotReplaced)
{
    startWith(kFavoritesFile, "old\r\n", kLaidSettingsFile);
    category(1).add(QStringLiteral("m"));
    QFile::remove(folder.path(kFavorites));
    ASSERT_TRUE(QDir(folder.path({})).mkdir(kFavorites));
    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(dialogs.messages(), QStringList{keptBeside(kFavorites, "Les favoris", kFavorites + ".nouveau")});
    EXPECT_EQ(folder.read(kFavorites + ".nouveau"), QByteArray("F0!a1\r\nF0!\r\nF1!m\r\nF3!a3\r\nF9!b!c\r\n"));
    EXPECT_TRUE(QFileInfo(folder.path(kFavorites)).isDir());
}

// The session's end saves with no one to answer a box: the close's boxes go
// where it is told.
TEST_F(FilesKept, ACloseToldWhereToReportLeavesTheWindowsBoxesAlone)
{
    ASSERT_TRUE(QDir(folder.path({})).mkdir(kCaptures));
    startWith(kFavoritesFile, {}, kLaidSettingsFile);
    dialogs.shown.clear();
    captureList()->addresses().add(QStringLiteral("capturée"));
    ScriptedDialogs elsewhere;
    EXPECT_TRUE(window->saveFiles(elsewhere));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(elsewhere.messages(),
              QStringList{keptBeside(kCaptures, "Les adresses capturées", kCaptures + ".nouveau")});
}

// Addresses from outside never carry a line break into the files.
TEST_F(FilesKept, ACapturedAddressWithLineBreaksStaysOneLine)
{
    startWith({}, {}, kLaidSettingsFile);
    browser.open = true;
    browser.reply = QStringLiteral("\"http://a.example/\r\nF0!injected\",\"titre\"");
    clickCapture();
    EXPECT_EQ(captureList()->addresses().items(), QStringList{"http://a.example/%0D%0AF0!injected"});
    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kCaptures), QByteArray("http://a.example/%0D%0AF0!injected\r\n"));
}

TEST_F(FilesKept, ErrorsOfTheLibraryShowInFrench)
{
    ScriptedDialogs boxes;
    runGuarded(boxes, [] { throw std::bad_alloc(); });
    runGuarded(boxes, [] { throw std::length_error("basic_string::_M_create"); });
    EXPECT_EQ(boxes.errors(), (QStringList{"Mémoire insuffisante.",
                                           "Une erreur inattendue a interrompu l'opération."}));
}

// Permission bits stop only an unprivileged user: CTest runs these again as one.
TEST_F(FilesKept, UnprivilegedAFolderThatTakesNoNewFileGetsTheFilesWrittenInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    startWith(kFavoritesFile, "old\r\n", kLaidSettingsFile);
    category(1).add(QStringLiteral("m"));
    captureList()->addresses().add(QStringLiteral("new"));
    control<QLineEdit>("Edit1")->setText(QStringLiteral("Nouveau"));
    const QFile::Permissions writable = QFileInfo(folder.path({})).permissions();
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), QFile::ReadOwner | QFile::ExeOwner));

    const bool closed = window->FormClose();
    QStringList left = QDir(folder.path({})).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), writable));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(left, (QStringList{kCaptures, kSettings, kFavorites})); // no temporary file left
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\nF1!m\r\nF3!a3\r\nF9!b!c\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\nnew\r\n"));
    // Shorter than before: nothing of the old text is left at its end.
    QByteArray settings = kLaidSettingsFile;
    EXPECT_EQ(folder.read(kSettings), settings.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Nouveau"));
}

} // namespace
