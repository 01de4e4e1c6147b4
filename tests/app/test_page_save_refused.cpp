/*
 * Tries a page save into a folder without write permission and checks what the user is told. The
 * test loads a small page from the fixture's folder, answers the file dialog in advance with a
 * path inside a read-only subfolder, clicks the save button and waits for an error to be recorded.
 * The page has to be loaded before the click, and the effective user must not be root.
 */
#include "support/browserwait.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QTabWidget>
#include <unistd.h>

using namespace lantrove;

namespace {

class PageSaveRefused : public lantrove::testing::WindowFixture {};

} // namespace

// A folder the user may not write into: the engine calls the save done, the
// file is not there, and the user is told so.
TEST_F(PageSaveRefused, UnprivilegedFolderWithoutWriteRightShowsTheErrorBox)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    startWith({}, {});
    window->show();
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
    folder.write("page.html", "<title>Page</title><p>texte</p>");
    const QString page = folder.path("page.html");
    ASSERT_TRUE(lantrove::testing::loads(window->webBrowser(), page,
                                         [&] { window->webBrowser().Navigate(page); }));

    ASSERT_TRUE(QDir(folder.path({})).mkdir("protege"));
    // Read and execute let the folder be listed and entered, but without the write bit no entry
    // can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder.path("protege"), QFile::ReadOwner | QFile::ExeOwner));
    const QString refused = folder.path("protege/copie.html");
    dialogs.fileAnswers = {refused};
    control<QAbstractButton>("BtnSauverPage")->click();
    // The wait keeps the event loop running, so the error may arrive after click() has returned;
    // it ends at the first error or at the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors().isEmpty(); },
                                lantrove::testing::kLoadTimeoutMs));
    EXPECT_EQ(dialogs.errors(), QStringList{"Impossible de créer le fichier " + refused + "."});
    EXPECT_FALSE(QFile::exists(refused));
    QFile::setPermissions(folder.path("protege"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
