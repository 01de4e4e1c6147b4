#include "support/browserwait.h"
#include "support/realdialogs.h"

#include "platform/namedfileicons.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace lantrove;
using lantrove::testing::kLoadTimeoutMs;

namespace {

class RealFileDialogs : public lantrove::testing::RealDialogsWindow {
protected:
    void click(const char *button) const { control<QAbstractButton>(button)->click(); }

    // Converts the capture list, closing the message that follows with Enter.
    void convert()
    {
        user.then([](QWidget *box) { press(box, Qt::Key_Return); });
        click("BtnConvertHtml");
    }

    // The names the dialog lists in the folder it shows, once it has read it.
    static QStringList listed(QFileDialog *dialog, const QString &expected)
    {
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QStringList names;
        (void)QTest::qWaitFor([&] {
            names.clear();
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            return names.contains(expected);
        }, 3000);
        return names;
    }
};

// A window that no longer answers would hold the test for good: after the
// bound, the run ends with a word on what froze.
class FreezeWatch {
public:
    explicit FreezeWatch(const char *what)
        : thread_([this, what] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::seconds(90), [this] { return done_; })) {
                  std::fprintf(stderr, "The window froze: %s\n", what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~FreezeWatch()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

} // namespace

// /proc holds files that never answer a read (kmsg, for root): the dialogs
// list them, by name, and go on answering. The export's save dialog comes
// back there after a refused save; the open dialog goes there when its path
// is typed; a dialog that the toolkit opens by itself does the same.
TEST_F(RealFileDialogs, DialogsShowingProcListItAndGoOnAnswering)
{
    ASSERT_TRUE(QFileInfo::exists("/proc/kmsg"));
    FreezeWatch watch("a file dialog showing /proc");
    // Every name, with a wildcard typed in the program's own dialogs.
    const auto listsProc = [&](QFileDialog *dialog, bool filtered) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), "/proc");
        if (filtered)
            typeName(dialog, "*");
        EXPECT_TRUE(listed(dialog, "kmsg").contains("kmsg"));
    };

    captureList()->addresses().assign({"http://un/"});
    convert();
    user.then([&](QWidget *dialog) { typeName(fileDialog(dialog), "/proc/liste.html"); });
    user.then([&](QWidget *box) {
        EXPECT_TRUE(qobject_cast<QMessageBox *>(box));
        press(box, Qt::Key_Return);
    });
    click("BtnEnregHtml");
    user.then([&](QWidget *dialog) {
        listsProc(fileDialog(dialog), true);
        press(dialog, Qt::Key_Escape);
    });
    click("BtnEnregHtml");
    EXPECT_TRUE(user.done());

    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
    user.then([&](QWidget *dialog) {
        typeName(fileDialog(dialog), "/proc/");
        listsProc(fileDialog(dialog), true);
        press(dialog, Qt::Key_Escape);
    });
    click("BtnParcourir");
    EXPECT_TRUE(user.done());

    nameFileTypesOnlyInEveryDialog(*qApp);
    QFileDialog own(window.get(), QStringLiteral("Imprimer dans un fichier"), folder.path(""));
    own.setOption(QFileDialog::DontUseNativeDialog);
    user.then([&](QWidget *dialog) {
        fileDialog(dialog)->setDirectory(QStringLiteral("/proc"));
        listsProc(fileDialog(dialog), false);
        press(dialog, Qt::Key_Escape);
    });
    own.exec();
    EXPECT_TRUE(user.done());
}

// The first name offered is a wildcard: Enter filters the list and writes
// nothing. A name without an extension is written as typed, and the browser
// shows it as a page. The next save comes back on the last filter used.
TEST_F(RealFileDialogs, ExportSaveFiltersOnWildcardsAndComesBackOnTheLastFilter)
{
    captureList()->addresses().assign({"http://un/", "http://deux/"});
    convert();
    user.then([&](QWidget *dialog) {
        QFileDialog *save = fileDialog(dialog);
        EXPECT_EQ(nameBox(save)->text(), "*.html");
        takeKeys(save);
        press(nameBox(save), Qt::Key_Return);
        EXPECT_TRUE(save->isVisible());
        chooseFilter(save, 1);
        typeName(save, "liste");
    });
    const QString saved = folder.path("liste");
    ASSERT_TRUE(lantrove::testing::loads(window->webBrowser(), saved, [&] { click("BtnEnregHtml"); }));
    EXPECT_TRUE(user.done());
    EXPECT_FALSE(folder.exists("*.html"));
    EXPECT_TRUE(folder.read("liste").endsWith("<p></HTML></p>\r\n"));
    EXPECT_EQ(shownPage("document.contentType + ' ' + document.links.length"), "text/html 3");

    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
    convert();
    user.then([&](QWidget *dialog) {
        QFileDialog *save = fileDialog(dialog);
        EXPECT_EQ(filterBox(save)->currentIndex(), 1);
        EXPECT_EQ(nameBox(save)->text(), "liste");
        press(save, Qt::Key_Escape);
    });
    click("BtnEnregHtml");
    EXPECT_TRUE(user.done());
}

// "Tous les fichiers" lists names without a dot, and the open dialog too
// comes back on the filter last used.
TEST_F(RealFileDialogs, OpenDialogListsEveryFileUnderAllFilesAndKeepsThatFilter)
{
    folder.write("sansnom", "<p>sans extension</p><a href='http://lien/'>lien</a>");
    folder.write("page.htm", "<p>page</p>");
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
    user.then([&](QWidget *dialog) {
        QFileDialog *open = fileDialog(dialog);
        open->setDirectory(folder.path(""));
        EXPECT_FALSE(listed(open, "page.htm").contains("sansnom"));
        // A wildcard typed in the name filters the list.
        typeName(open, "sans*");
        EXPECT_TRUE(open->isVisible());
        EXPECT_EQ(listed(open, "sansnom"), QStringList{"sansnom"});
        chooseFilter(open, 1);
        EXPECT_EQ(listed(open, "page.htm"), QStringList{"page.htm"});
        chooseFilter(open, 2);
        EXPECT_TRUE(listed(open, "sansnom").contains("sansnom"));
        typeName(open, "sansnom");
    });
    const QString opened = folder.path("sansnom");
    ASSERT_TRUE(lantrove::testing::loads(window->webBrowser(), opened, [&] { click("BtnParcourir"); }));
    EXPECT_EQ(shownPage("document.contentType + ' ' + document.links.length"), "text/html 1");

    user.then([&](QWidget *dialog) {
        EXPECT_EQ(filterBox(fileDialog(dialog))->currentIndex(), 2);
        press(dialog, Qt::Key_Escape);
    });
    click("BtnParcourir");
    EXPECT_TRUE(user.done());
}
