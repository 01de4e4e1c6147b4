#include "support/menusteps.h"
#include "support/windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

class AddressMenu : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F3!http://delphi.example/a\r\nF3!javascript:alert(1)\r\nF3!www.site.fr/x y\r\n",
                  "http://capture.example/1\r\nhttp://capture.example/2\r\n");
        showActive();
    }

    AddressListView *delphi() const { return window->categoryList(kStartCategory); }

    // The right mouse button on a row (or below the rows), as the platform
    // sends it: the press, then the menu request.
    std::function<void()> rightClick(AddressListView *list, int row)
    {
        return [list, row] {
            const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                       : list->viewport()->rect().bottomLeft() + QPoint(5, -5);
            QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &request);
        };
    }
    static std::function<void()> keys(AddressListView *list, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        return [=] {
            list->setFocus();
            QTest::keyClick(list, key, mods);
        };
    }
};

// The default web browser as a desktop sets it, in the test's own folders:
// a desktop entry whose program notes its arguments, named by mimeapps.list.
class FakeBrowser {
public:
    FakeBrowser()
    {
        const QString script = folder_.filePath(QStringLiteral("browser"));
        write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + log().toUtf8() + "\"\n");
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(folder_.filePath(QStringLiteral("data/applications")));
        QDir().mkpath(folder_.filePath(QStringLiteral("config")));
        write(folder_.filePath(QStringLiteral("data/applications/test-browser.desktop")),
              "[Desktop Entry]\nType=Application\nName=Test\nExec=" + script.toUtf8() + " --new %U\n");
        write(folder_.filePath(QStringLiteral("config/mimeapps.list")),
              "[Default Applications]\nx-scheme-handler/http=test-browser.desktop\n");
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QString>>{
                 {"XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config"))},
                 {"XDG_CONFIG_DIRS", folder_.filePath(QStringLiteral("none"))},
                 {"XDG_DATA_HOME", folder_.filePath(QStringLiteral("data"))},
                 {"XDG_DATA_DIRS", folder_.filePath(QStringLiteral("none"))}}) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qputenv(name, value.toUtf8());
        }
    }
    ~FakeBrowser()
    {
        for (const auto &[name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    QString log() const { return folder_.filePath(QStringLiteral("opened.txt")); }
    QStringList opened() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder_;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved_;
};

} // namespace

TEST_F(AddressMenu, RightClickOnARowSelectsItAndOffersEveryEntry)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const auto seen = chooseInMenu(rightClick(captureList(), 1), QStringLiteral("CopierAdresse"));
    ASSERT_TRUE(seen.shown);
    for (const char *name : {"OuvrirDansNavigateur", "AfficherDansLantrove", "CopierAdresse", "Supprimer"})
        EXPECT_TRUE(seen.enabled.at(QString::fromLatin1(name))) << name;
    EXPECT_EQ(captureList()->itemIndex(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://capture.example/2"));

    // Below the rows there is no address to act on.
    const auto empty = chooseInMenu(rightClick(captureList(), -1), QString());
    ASSERT_TRUE(empty.shown);
    EXPECT_FALSE(empty.enabled.at(QStringLiteral("CopierAdresse")));
    EXPECT_FALSE(empty.enabled.at(QStringLiteral("Supprimer")));
}

TEST_F(AddressMenu, KeyboardOpensItOnTheSelectedRowAndDeleteAsksAsTheDoubleClick)
{
    delphi()->setItemIndex(0);
    dialogs.confirmAnswers = {false, true};
    // Shift+F10, then the Menu key (which the platform turns into a menu request).
    ASSERT_TRUE(chooseInMenu(keys(delphi(), Qt::Key_F10, Qt::ShiftModifier), QStringLiteral("Supprimer")).shown);
    EXPECT_EQ(delphi()->addresses().count(), 3);
    const auto menuKey = [this] {
        delphi()->setFocus();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
        QApplication::sendEvent(delphi(), &request);
    };
    ASSERT_TRUE(chooseInMenu(menuKey, QStringLiteral("Supprimer")).shown);
    EXPECT_EQ(dialogs.confirmations(),
              QStringList(2, QStringLiteral("Etes-vous sur de vouloir EFFACER \r       l'adresse selectionnée ??")));
    EXPECT_EQ(delphi()->addresses().items(),
              (QStringList{"javascript:alert(1)", "www.site.fr/x y"}));

    // The capture list's entry asks the capture list's question.
    captureList()->setItemIndex(0);
    dialogs.confirmAnswers = {true};
    chooseInMenu(keys(captureList(), Qt::Key_F10, Qt::ShiftModifier), QStringLiteral("Supprimer"));
    EXPECT_EQ(dialogs.confirmations().last(),
              QStringLiteral("Etes-vous sur de vouloir SUPPRIMER \rdéfinitivement l'adresse selectionnée ??"));
    EXPECT_EQ(captureList()->addresses().items(), QStringList{"http://capture.example/2"});
}

TEST_F(AddressMenu, OpenGivesTheDefaultWebBrowserEveryAddressAndRefusesScripts)
{
    FakeBrowser browser;
    chooseInMenu(rightClick(delphi(), 1), QStringLiteral("OuvrirDansNavigateur"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral(
        "Cette adresse ne peut pas être ouverte dans le navigateur :\rseules les adresses http, https, ftp et file le peuvent.")));
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("javascript:alert(1)")));

    // A file address goes to the browser too, not to the program of its type.
    delphi()->addresses().add(QStringLiteral("file:///etc/hostname"));
    for (const int row : {2, 0, 3}) {
        const qsizetype before = browser.opened().size();
        chooseInMenu(rightClick(delphi(), row), QStringLiteral("OuvrirDansNavigateur"));
        QTRY_COMPARE_WITH_TIMEOUT(browser.opened().size(), before + 2, 20000);
    }
    // One argument each after the entry's own; the script address never reached the browser.
    EXPECT_EQ(browser.opened(), (QStringList{"--new", "http://www.site.fr/x%20y", "--new", "http://delphi.example/a",
                                             "--new", "file:///etc/hostname"}));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(AddressMenu, ShowInLantroveLoadsItOnTheBrowserPage)
{
    const QString page = folder.path(QStringLiteral("page.html"));
    folder.write(QStringLiteral("page.html"), "<html><title>t</title><body>x</body></html>");
    captureList()->addresses().add(page);
    chooseInMenu(rightClick(captureList(), 2), QStringLiteral("AfficherDansLantrove"));
    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget(), control("TabSheet4"));
    auto *box = control<QComboBox>("ComboBoxUrl");
    EXPECT_EQ(box->currentText(), page);
    EXPECT_EQ(box->itemText(box->count() - 1), page);
}
