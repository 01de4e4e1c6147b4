#include "support/browserwait.h"
#include "support/realdialogs.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QTabWidget>

using namespace lantrove;
using lantrove::testing::kLoadTimeoutMs;

namespace {

// "Enregistrer la page en cours" with the program's real dialogs.
class PageSaving : public lantrove::testing::RealDialogsWindow {
protected:
    void SetUp() override
    {
        RealDialogsWindow::SetUp();
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
        const QString page = folder.path("source.html");
        folder.write("source.html", "<title>Archivable</title><p>marque-1</p>");
        ASSERT_TRUE(lantrove::testing::loads(window->webBrowser(), page,
                                             [&] { window->webBrowser().Navigate(page); }));
    }

    void save() const { control<QAbstractButton>("BtnSauverPage")->click(); }

    // Changes the shown page, so that a save that replaces a file shows.
    void mark(const QString &text) { shownPage("document.body.textContent = '" + text + "'"); }

    bool written(const QString &name, const QByteArray &part) const
    {
        return QTest::qWaitFor([&] { return folder.read(name).contains(part); }, kLoadTimeoutMs);
    }

    static QMessageBox *box(QWidget *dialog)
    {
        auto *message = qobject_cast<QMessageBox *>(dialog);
        EXPECT_NE(message, nullptr) << dialog->metaObject()->className();
        return message;
    }
};

} // namespace

// The archive filter writes one MHTML file; the next save starts on it.
TEST_F(PageSaving, ArchiveFilterWritesOneFileAndIsRemembered)
{
    user.then([&](QWidget *dialog) {
        QFileDialog *save = fileDialog(dialog);
        save->setDirectory(folder.path(""));
        EXPECT_EQ(nameBox(save)->text(), "Archivable.html");
        chooseFilter(save, 1);
        typeName(save, "archive.mht");
    });
    save();
    ASSERT_TRUE(written("archive.mht", "marque-1"));
    const QByteArray archive = folder.read("archive.mht");
    EXPECT_TRUE(archive.contains("MIME-Version: 1.0")) << archive.left(200).toStdString();
    EXPECT_TRUE(archive.contains("multipart/related"));
    EXPECT_FALSE(QDir(folder.path("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 0);

    // A bare name takes the extension of the filter shown, and its format.
    user.then([&](QWidget *dialog) {
        QFileDialog *save = fileDialog(dialog);
        EXPECT_EQ(filterBox(save)->currentIndex(), 1);
        EXPECT_EQ(nameBox(save)->text(), "Archivable.mht");
        typeName(save, "seconde");
    });
    save();
    ASSERT_TRUE(written("seconde.mht", "multipart/related"));
    EXPECT_TRUE(user.done());
}

// An existing file is replaced only after "Oui"; "Non" comes back to the
// dialog. A failed save names the file in an error box.
TEST_F(PageSaving, AsksBeforeReplacingAndTellsAFailure)
{
    folder.write("copie.html", "ancienne");
    const QString path = folder.path("copie.html");
    const auto answerReplace = [&](Qt::Key key) {
        user.then([&](QWidget *dialog) {
            fileDialog(dialog)->setDirectory(folder.path(""));
            typeName(fileDialog(dialog), "copie.html");
        });
        user.then([path, key](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Avertissement");
            EXPECT_TRUE(box(dialog)->text().contains(path)) << box(dialog)->text().toStdString();
            press(dialog, key);
        });
    };

    answerReplace(Qt::Key_Escape);
    user.then([&](QWidget *dialog) {
        EXPECT_EQ(nameBox(fileDialog(dialog))->text(), "copie.html");
        press(dialog, Qt::Key_Escape);
    });
    save();
    EXPECT_TRUE(user.done());
    QTest::qWait(500);
    EXPECT_EQ(folder.read("copie.html"), "ancienne");

    answerReplace(Qt::Key_Return);
    save();
    EXPECT_TRUE(written("copie.html", "marque-1"));

    // A folder where a file stands: nothing can be written there.
    folder.write("dossier", "un fichier");
    const QString refused = folder.path("dossier/page.html");
    user.then([&](QWidget *dialog) { typeName(fileDialog(dialog), refused); });
    user.then([&](QWidget *dialog) {
        EXPECT_EQ(box(dialog)->icon(), QMessageBox::Critical);
        EXPECT_EQ(box(dialog)->text(), "Impossible de créer le fichier " + refused + ".");
        press(dialog, Qt::Key_Return);
    });
    save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return user.done(); }, kLoadTimeoutMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kLoadTimeoutMs));
}
