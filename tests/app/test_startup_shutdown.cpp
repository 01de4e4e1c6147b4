#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/qtprint.h"

using namespace lantrove;
using lantrove::testing::ScriptedDialogs;
using lantrove::testing::TempProgramFolder;

namespace {

const QString kFavorites = QStringLiteral("favoris.fvx");

QStringList itemsOf(const TForm1 &window, int row)
{
    return window.categoryList(row)->addresses().items();
}

template <typename T>
T *control(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1StringView(name));
}

bool runningAsRoot() { return geteuid() == 0; }

} // namespace

TEST(StartUp, FirstStartInAnEmptyFolderReportsTheMissingFavouritesThenOpens)
{
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);

    // The box came while the window was being built, before it could show.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].text,
              "Impossible d'ouvrir le fichier " + folder.path(kFavorites) + ".");
    EXPECT_FALSE(window.isVisible());

    // The start-up went on: pages, category and buttons as after any start.
    EXPECT_EQ(control<QTabWidget>(window, "PageControl1")->currentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(control<QTabWidget>(window, "PageControl2")->currentWidget()->objectName(), "Fav3");

    // Nothing was stored yet, so the first close creates the file, empty.
    EXPECT_TRUE(window.FormClose());
    EXPECT_TRUE(folder.exists(kFavorites));
    EXPECT_EQ(folder.read(kFavorites), QByteArray());
}

TEST(StartUp, NormalStartFillsTheListsAndShowsCaptureUrlAndDelphi)
{
    TempProgramFolder folder;
    folder.write(kFavorites, "F3!a3\r\n\r\nF0!a1\r\nG1!a4\r\nf0!a5\r\na6\r\nF9!b!c\r\nF0!\r\n");
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(itemsOf(window, 0), (QStringList{"a1", ""}));
    EXPECT_EQ(itemsOf(window, 3), (QStringList{"a3"}));
    EXPECT_EQ(itemsOf(window, 9), (QStringList{"b!c"}));
    for (int row : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_TRUE(itemsOf(window, row).isEmpty()) << row;

    EXPECT_EQ(control<QTabWidget>(window, "PageControl1")->currentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(control<QTabWidget>(window, "PageControl2")->currentWidget()->objectName(), "Fav3");
    for (int row = 0; row < int(kCategoryCount); ++row)
        EXPECT_EQ(window.categoryButton(row)->font().underline(), row == 3) << row;
    EXPECT_FALSE(control<QPushButton>(window, "BtnEnregHtml")->isEnabled());
    for (const char *beacon : {"borne1", "borne2", "borne3", "borne4", "borne5"})
        EXPECT_FALSE(control<QWidget>(window, beacon)->isHidden()) << beacon;
}

TEST(ShutDown, WritesTheListsBackInTableOrder)
{
    TempProgramFolder folder;
    folder.write(kFavorites, "F3!a3\r\n\r\nF0!a1\r\nG1!a4\r\nf0!a5\r\na6\r\nF9!b!c\r\nF0!\r\n");
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);
    window.show();

    EXPECT_TRUE(window.close());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a1\r\nF0!\r\nF3!a3\r\nF9!b!c\r\n"));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST(ShutDown, AFileThatCannotBeCreatedKeepsTheWindowOpenAndTheNextCloseRunsAgain)
{
    TempProgramFolder folder;
    folder.write(kFavorites, "F1!kept\r\n");
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);
    window.show();

    // Something in the way of the file: a folder of that name (holds for root).
    ASSERT_TRUE(QFile::remove(folder.path(kFavorites)));
    ASSERT_TRUE(QDir(folder.path({})).mkdir(kFavorites));

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.errors(),
              QStringList{"Impossible de créer le fichier " + folder.path(kFavorites) + "."});

    ASSERT_TRUE(QDir(folder.path({})).rmdir(kFavorites));
    EXPECT_TRUE(window.close());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F1!kept\r\n"));
}

TEST(ShutDown, AFavouritesFileThatCouldNotBeReadIsNeverReplaced)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path({})).mkdir(kFavorites));
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);
    EXPECT_EQ(dialogs.errors(),
              QStringList{"Impossible d'ouvrir le fichier " + folder.path(kFavorites) + "."});

    window.categoryList(0)->addresses().add(QStringLiteral("new"));
    EXPECT_TRUE(window.FormClose());
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(QFileInfo(folder.path(kFavorites)).isDir());
}

// The cases below need permission bits that hold: CTest runs them again as an
// unprivileged user.
TEST(ShutDownUnprivileged, AnUnreadableFavouritesFileSurvivesTheRun)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    TempProgramFolder folder;
    const QByteArray stored("F0!stored\r\n");
    folder.write(kFavorites, stored);
    ASSERT_TRUE(QFile::setPermissions(folder.path(kFavorites), QFile::WriteOwner));

    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);
    EXPECT_EQ(dialogs.errors(),
              QStringList{"Impossible d'ouvrir le fichier " + folder.path(kFavorites) + "."});
    window.categoryList(0)->addresses().add(QStringLiteral("never loaded"));
    EXPECT_TRUE(window.FormClose());

    ASSERT_TRUE(QFile::setPermissions(folder.path(kFavorites), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(folder.read(kFavorites), stored);
}

TEST(ShutDownUnprivileged, AWriteProtectedFolderStopsTheCloseAtTheFavourites)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission bits do not stop root";
    TempProgramFolder folder;
    folder.write(kFavorites, "F0!stored\r\n");
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(folder.location(), dialogs, browser);
    window.show();

    const QFile::Permissions writable = QFileInfo(folder.path({})).permissions();
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.errors(),
              QStringList{"Impossible de créer le fichier " + folder.path(kFavorites) + "."});
    ASSERT_TRUE(QFile::setPermissions(folder.path({}), writable));
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!stored\r\n"));
}
