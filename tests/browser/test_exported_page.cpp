#include "browser/webbrowser.h"
#include "support/browserwait.h"
#include "support/loopbackserver.h"
#include "support/windowfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

using namespace lantrove;
using lantrove::testing::kLoadTimeoutMs;
using lantrove::testing::LoopbackServer;

namespace {

// Each one, written raw into a page from the web, runs a script as the page
// loads, which renames the page "1".
const QStringList kHostileAddresses{
    QStringLiteral("\"><script>document.title=1</script>"),
    QStringLiteral("\"><img src=nothing onerror=\"document.title=1\">"),
    QStringLiteral("x'><svg onload='document.title=1'></svg>"),
    QStringLiteral("http://x/?a=1&amp;b=<2>"),
};

struct PageState {
    bool scriptRan = false;
    QStringList targets; // each link's target attribute, as the engine reads it
    QStringList texts;
};

class ExportedPage : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith({}, {});
        window->show();
    }

    bool loadsFromTheWeb(const QString &address)
    {
        QSignalSpy loaded(&window->webBrowser(), &WebBrowser::NavigateComplete2);
        window->webBrowser().Navigate(address);
        return QTest::qWaitFor([&] { return loaded.contains(QList<QVariant>{address}); }, kLoadTimeoutMs);
    }

    template <typename Action>
    bool loads(const QString &path, Action action)
    {
        return lantrove::testing::loads(window->webBrowser(), path, action);
    }

    std::optional<PageState> shownPage()
    {
        const std::optional<QString> reply = lantrove::testing::pageAnswer(
            window->webBrowser(),
            QStringLiteral("JSON.stringify({hits: document.title === '1' ? 1 : 0,"
                           " links: Array.from(document.links, a => [a.getAttribute('href'),"
                           " a.textContent])})"));
        if (!reply)
            return std::nullopt;
        const QJsonObject state = QJsonDocument::fromJson(reply->toUtf8()).object();
        PageState page;
        page.scriptRan = state.value("hits").toInt() != 0;
        for (const QJsonValue link : state.value("links").toArray()) {
            page.targets << link.toArray().at(0).toString();
            page.texts << link.toArray().at(1).toString();
        }
        return page;
    }
};

} // namespace

TEST_F(ExportedPage, HostileAddressesRunNoScriptAndLinkToThemselves)
{
    // The same addresses inserted raw in a page from the web do run: the
    // page would catch a fault.
    QByteArray rawPage;
    for (const QString &address : kHostileAddresses)
        rawPage += "<p><a href=\"" + address.toUtf8() + "\">" + address.toUtf8() + "</a></p>\r\n";
    LoopbackServer server;
    server.serve("/raw", rawPage);
    ASSERT_TRUE(loadsFromTheWeb(server.url("/raw")));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::optional<PageState> rawState = shownPage();
        return rawState && rawState->scriptRan;
    }));

    captureList()->addresses().assign(kHostileAddresses);
    control<QToolButton>("BtnConvertHtml")->click();
    const QString saved = folder.path("page.html");
    dialogs.fileAnswers.push_back(saved);
    ASSERT_TRUE(loads(saved, [&] { control<QAbstractButton>("BtnEnregHtml")->click(); }));
    ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();

    const std::optional<PageState> state = shownPage();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->scriptRan);
    // The hostile links, then the maker's link of the footer.
    ASSERT_EQ(state->targets.size(), kHostileAddresses.size() + 1);
    EXPECT_EQ(state->targets.mid(0, kHostileAddresses.size()), kHostileAddresses);
    EXPECT_EQ(state->texts.mid(0, kHostileAddresses.size()), kHostileAddresses);
}

// An address that runs a script when followed is shown, but not as a link.
TEST_F(ExportedPage, ScriptAddressesAreTextWithNothingToFollow)
{
    const QStringList addresses{"http://avant/", " JavaScript:window.hits=1", "http://apres/"};
    captureList()->addresses().assign(addresses);
    control<QToolButton>("BtnConvertHtml")->click();
    const QString saved = folder.path("page.html");
    dialogs.fileAnswers.push_back(saved);
    ASSERT_TRUE(loads(saved, [&] { control<QAbstractButton>("BtnEnregHtml")->click(); }));

    const std::optional<PageState> state = shownPage();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->targets, (QStringList{"http://avant/", "http://apres/",
                                           "https://www.lantrove.example"}));
    EXPECT_TRUE(folder.read("page.html").contains("<p> JavaScript:window.hits=1</p>\r\n"));
}

// The page's title and the names of the personal categories are the user's
// own markup, written as they stand: it shows, but runs nothing.
TEST_F(ExportedPage, UsersMarkupShowsButRunsNothing)
{
    control<QRadioButton>("ConvFavoris")->click();
    control<QLineEdit>("Edit1")->setText("<i>Mes</i> liens<img src=nothing onerror=document.title=1>");
    window->categoryButton(9)->setText("<i>Recettes</i><svg onload=document.title=1></svg>");
    control<QToolButton>("BtnConvertHtml")->click();
    const QString saved = folder.path("favoris.html");
    dialogs.fileAnswers.push_back(saved);
    ASSERT_TRUE(loads(saved, [&] { control<QAbstractButton>("BtnEnregHtml")->click(); }));

    const auto shown = [this] {
        return lantrove::testing::pageAnswer(
                   window->webBrowser(),
                   "[Array.from(document.querySelectorAll('u i'), i => i.textContent).join(),"
                   " document.title].join('|')")
            .value_or(QString());
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().startsWith("Mes,Recettes|"); }, kLoadTimeoutMs))
        << shown().toStdString();
    QTest::qWait(300);
    EXPECT_EQ(shown(), "Mes,Recettes|Mes Adresses Favorites");

    // The same file from the web would run it.
    LoopbackServer server;
    server.serve("/favoris", folder.read("favoris.html"));
    ASSERT_TRUE(loadsFromTheWeb(server.url("/favoris")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == "Mes,Recettes|1"; }, kLoadTimeoutMs))
        << shown().toStdString();
}

// The colour text comes from the settings file, which anyone may edit: a
// double quote in it does not end its attribute, even in a page from the web.
TEST_F(ExportedPage, TheColourTextStaysTheOneValueOfItsAttribute)
{
    const QString colour = "#FFFFC0\" onload=\"document.title=1";
    control<QLineEdit>("color")->setText(colour);
    captureList()->addresses().assign({"http://un/"});
    control<QToolButton>("BtnConvertHtml")->click();
    const QString saved = folder.path("page.html");
    dialogs.fileAnswers.push_back(saved);
    ASSERT_TRUE(loads(saved, [&] { control<QAbstractButton>("BtnEnregHtml")->click(); }));

    LoopbackServer server;
    server.serve("/page", folder.read("page.html"));
    ASSERT_TRUE(loadsFromTheWeb(server.url("/page")));
    const auto body = [this] {
        return lantrove::testing::pageAnswer(
                   window->webBrowser(),
                   "JSON.stringify([document.title, Array.from(document.body.attributes, a => [a.name, a.value])])")
            .value_or(QString());
    };
    const QString expected = QString::fromUtf8(
        QJsonDocument(QJsonArray{"Mes Adresses URL", QJsonArray{QJsonArray{"bgcolor", colour}}})
            .toJson(QJsonDocument::Compact));
    EXPECT_TRUE(QTest::qWaitFor([&] { return body() == expected; }, kLoadTimeoutMs)) << body().toStdString();
}
