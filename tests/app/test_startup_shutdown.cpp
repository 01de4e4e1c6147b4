#include "app/colorswatch.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <unistd.h>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

// Loaded, this gives a1 and an empty entry in row 0, a3 in row 3 and b!c in row 9, since only the
// first exclamation mark separates. The blank line, the G line, the one with a small f and the one
// without a prefix are passed over.
const QByteArray kWorkedExample("F3!a3\r\n\r\nF0!a1\r\nG1!a4\r\nf0!a5\r\na6\r\nF9!b!c\r\nF0!\r\n");


bool runningAsRoot() { return geteuid() == 0; }

class StartAndClose : public lantrove::testing::WindowFixture {
protected:
    QStringList itemsOf(int row) const { return window->categoryList(row)->addresses().items(); }
    // Tries an edit, then a button, and takes the name for a label if neither is found, so one
    // helper reads all three kinds.
    QString text(const char *name) const
    {
        if (auto *edit = window->findChild<QLineEdit *>(QLatin1StringView(name)))
            return edit->text();
        if (auto *button = window->findChild<QPushButton *>(QLatin1StringView(name)))
            return button->text();
        return control<QLabel>(name)->text();
    }
    QString openError(const QString &name) const
    {
        return "Impossible d'ouvrir le fichier " + folder.path(name) + ".";
    }
    // Has to run before start(), which is when the files are read.
    void layStoredFiles()
    {
        folder.write(kFavorites, kWorkedExample);
        folder.write(kCaptures, "old\r\n");
        folder.write(kSettings, kLaidSettingsFile);
    }
    // Something in the way of a file, that holds for root too: a folder.
    void blockWith(const QString &name)
    {
        // A folder cannot be made under a name that is taken. The result is not checked, as there
        // may be no file yet.
        QFile::remove(folder.path(name));
        ASSERT_TRUE(QDir(folder.path({})).mkdir(name));
    }
    // A file that cannot be created, for root too: a link into a folder that
    // does not exist.
    // The user's own link into a folder that is gone (a disk not mounted):
    // one planted during the run would be replaced, not written through.
    void makeUncreatable(const QString &name)
    {
        QFile::remove(folder.path(name));
        // Creating a file through the link fails because the folder it points into is missing, and
        // that does not depend on permissions.
        ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("absent/") + name), folder.path(name)));
    }
};

} // namespace

TEST_F(StartAndClose, FirstStartReportsTheMissingFilesBeforeTheWindowThenCloseCreatesThem)
{
    start();
    // Only the two lists are reported; a missing settings file passes without a message.
    EXPECT_EQ(dialogs.errors(), (QStringList{openError(kFavorites), openError(kCaptures)}));
    // The window is still hidden although both errors have been recorded, so they came before it.
    EXPECT_FALSE(window->isVisible());

    // The start-up went on to its end all the same.
    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(control<QTabWidget>("PageControl2")->currentWidget()->objectName(), "Fav3");
    EXPECT_EQ(text("StaticText1"), "rubrique ");
    EXPECT_EQ(text("StaticText2"), "rubrique ");
    EXPECT_EQ(text("BtnPer1"), "");
    // As a signed number this is -2147483633, as the high bit is set.
    EXPECT_EQ(control<ColorSwatch>("Panel1")->colorValue(), qint32(0x8000000F));

    // The window was not shown, so the close step is called directly. Both lists are empty and
    // still get their files.
    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kFavorites), QByteArray());
    EXPECT_EQ(folder.read(kCaptures), QByteArray());
    EXPECT_EQ(folder.read(kSettings), kDefaultSettingsFile);
}

TEST_F(StartAndClose, NormalStartFillsEveryControlAndShowsCaptureUrlAndDelphi)
{
    layStoredFiles();
    start();

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(itemsOf(0), (QStringList{"a1", ""}));
    EXPECT_EQ(itemsOf(3), (QStringList{"a3"}));
    EXPECT_EQ(itemsOf(9), (QStringList{"b!c"}));
    for (int row : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_TRUE(itemsOf(row).isEmpty()) << row;
    EXPECT_EQ(captureList()->addresses().items(), QStringList{"old"});

    EXPECT_EQ(text("Edit1"), "Mes liens");
    EXPECT_EQ(text("color"), "#FF0000");
    EXPECT_EQ(control<ColorSwatch>("Panel1")->colorValue(), 255);
    EXPECT_EQ(text("editperso1"), "Jeux");
    // The edit and the button have separate settings, so they may differ, as here; the label below
    // follows the edit.
    EXPECT_EQ(text("editperso2"), "Tapé");
    EXPECT_EQ(text("BtnPer1"), "Jeux");
    EXPECT_EQ(text("BtnPer2"), "Cuisine");
    EXPECT_EQ(text("StaticText1"), "rubrique Jeux");
    EXPECT_EQ(text("StaticText2"), "rubrique Tapé");

    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(control<QTabWidget>("PageControl2")->currentWidget()->objectName(), "Fav3");
    // Exactly one button, that of the category shown, may be underlined.
    for (int row = 0; row < int(kCategoryCount); ++row)
        EXPECT_EQ(window->categoryButton(row)->font().underline(), row == 3) << row;
    EXPECT_FALSE(control<QPushButton>("BtnEnregHtml")->isEnabled());
    for (const char *beacon : {"borne1", "borne2", "borne3", "borne4", "borne5"})
        EXPECT_FALSE(control(beacon)->isHidden()) << beacon;
}

TEST_F(StartAndClose, CloseWritesTheThreeFilesFromTheControls)
{
    layStoredFiles();
    start();
    window->show();
    // An empty capture is kept and comes out as a blank line at the end of the file.
    captureList()->addresses().add(QString());
    control<QLineEdit>("Edit1")->setText(QStringLiteral("Nouveau"));

    EXPECT_TRUE(window->close());
    // The favourites are written row by row, so a3 moves from the first line to behind the entries
    // of row 0. The lines passed over while loading are gone.
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\nF3!a3\r\nF9!b!c\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\n\r\n"));
    QByteArray settings = kLaidSettingsFile;
    // Only the title line may change. Its outer blanks were already dropped on reading, as the
    // edit shows the title without them.
    settings.replace("Titre Page Html=  Mes liens  ", "Titre Page Html=Nouveau");
    EXPECT_EQ(folder.read(kSettings), settings);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// One obstacle and the message it must cause; %1 in the message stands for the full path of the
// blocked file.
struct FailingStep {
    QString blocked;
    QString error;
};

// Runs the same test once for each file that a close writes.
class FailingClose : public StartAndClose, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(FailingClose, KeepsTheWindowOpenLeavesTheLaterFilesAloneAndRunsAgainNextTime)
{
    const FailingStep &step = GetParam();
    layStoredFiles();
    makeUncreatable(step.blocked);
    start();
    dialogs.shown.clear();
    window->show();
    captureList()->addresses().add(QStringLiteral("new"));
    window->categoryList(1)->addresses().add(QStringLiteral("m"));

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.errors(), QStringList{step.error.arg(folder.path(step.blocked))});
    // The steps before the failing one wrote their file; the later ones did not.
    if (step.blocked != kFavorites)
        EXPECT_TRUE(folder.read(kFavorites).contains("F1!m"));
    if (step.blocked != kCaptures)
        EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\n"));
    if (step.blocked == kFavorites)
        EXPECT_EQ(folder.read(kSettings), kLaidSettingsFile);

    ASSERT_TRUE(QFile::remove(folder.path(step.blocked)));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(folder.read(kCaptures), step.blocked == kCaptures ? QByteArray("new\r\n") : QByteArray("old\r\nnew\r\n"));
    EXPECT_TRUE(folder.read(kFavorites).contains("F1!m"));
}

// The files are listed in the order in which a close writes them.
INSTANTIATE_TEST_SUITE_P(
    EachFile, FailingClose,
    ::testing::Values(FailingStep{kFavorites, QStringLiteral("Impossible de créer le fichier %1.")},
                      FailingStep{kSettings, QStringLiteral("Impossible d'écrire dans %1.")},
                      FailingStep{kCaptures, QStringLiteral("Impossible de créer le fichier %1.")}));

TEST_F(StartAndClose, FilesThatCouldNotBeReadAreNeverReplaced)
{
    // The obstacles are set before start(), so here the reading fails, unlike in the failing close
    // above.
    blockWith(kFavorites);
    blockWith(kCaptures);
    blockWith(kSettings);
    start();
    EXPECT_EQ(dialogs.errors(), (QStringList{openError(kFavorites), openError(kCaptures)}));

    window->categoryList(0)->addresses().add(QStringLiteral("never loaded"));
    EXPECT_TRUE(window->FormClose());
    // Still the two errors from the start: the close adds none and goes through.
    EXPECT_EQ(dialogs.errors().size(), 2);
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        EXPECT_TRUE(QFileInfo(folder.path(name)).isDir()) << name.toStdString();
}

// Permission bits stop only an unprivileged user: CTest runs these again as one.
TEST_F(StartAndClose, UnprivilegedUnreadableFilesSurviveTheRun)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    layStoredFiles();
    // Write permission alone makes the reading fail while a write would still succeed. The files
    // can therefore only survive if the program remembers that it could not read them.
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        ASSERT_TRUE(QFile::setPermissions(folder.path(name), QFile::WriteOwner));
    start();
    EXPECT_EQ(dialogs.errors(), (QStringList{openError(kFavorites), openError(kCaptures)}));
    window->categoryList(0)->addresses().add(QStringLiteral("never loaded"));
    EXPECT_TRUE(window->FormClose());

    // Read permission is needed again before the test itself can look at the contents.
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        ASSERT_TRUE(QFile::setPermissions(folder.path(name), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(folder.read(kFavorites), kWorkedExample);
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\n"));
    EXPECT_EQ(folder.read(kSettings), kLaidSettingsFile);
    // What was filed during the run waits beside it.
    EXPECT_EQ(folder.read(kFavorites + ".nouveau"), QByteArray("F0!never loaded\r\n"));
}

TEST_F(StartAndClose, UnprivilegedWriteProtectedFolderAndFilesStopTheCloseAtTheFavourites)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    layStoredFiles();
    start();
    window->show();

    // Neither a new file beside them nor a write into them.
    for (const QString &name : {kFavorites, kCaptures, kSettings})
        ASSERT_TRUE(QFile::setPermissions(folder.path(name), QFile::ReadOwner));
    // Kept so that the folder can get back exactly the permissions it had.
    const QFile::Permissions writable = QFileInfo(folder.path({})).permissions();
    // The folder's missing write bit stops new files, and the files' own missing write bit stops
    // writing into them, so both ways of saving are closed.
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // One message only, for the favourites, which are written first; the close does not reach the
    // other files.
    EXPECT_EQ(dialogs.errors(), QStringList{"Impossible de créer le fichier " + folder.path(kFavorites) + "."});
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), writable));
    // The failed attempt must not have emptied or shortened the stored file.
    EXPECT_EQ(folder.read(kFavorites), kWorkedExample);
    EXPECT_EQ(folder.read(kCaptures), QByteArray("old\r\n"));
}
