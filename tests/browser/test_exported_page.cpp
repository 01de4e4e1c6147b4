#include "browser/webbrowser.h"
#include "support/browserwait.h"
#include "support/windowfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <optional>

using namespace lantrove;
using lantrove::testing::kLoadTimeoutMs;

namespace {

// Each one, written raw into the page, runs a script as the page loads.
const QStringList kHostileAddresses{
    QStringLiteral("\"><script>window.hits=(window.hits||0)+1</script>"),
    QStringLiteral("\"><img src=nothing onerror=\"window.hits=(window.hits||0)+1\">"),
    QStringLiteral("x'><svg onload='window.hits=(window.hits||0)+1'></svg>"),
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

    template <typename Action>
    bool loads(const QString &path, Action action)
    {
        return lantrove::testing::loads(window->webBrowser(), path, action);
    }

    std::optional<PageState> shownPage()
    {
        const std::optional<QString> reply = lantrove::testing::pageAnswer(
            window->webBrowser(),
            QStringLiteral("JSON.stringify({hits: window.hits || 0,"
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
    // The same addresses inserted raw do run: the page would catch a fault.
    const QString raw = folder.path("raw.html");
    QByteArray rawPage;
    for (const QString &address : kHostileAddresses)
        rawPage += "<p><a href=\"" + address.toUtf8() + "\">" + address.toUtf8() + "</a></p>\r\n";
    folder.write("raw.html", rawPage);
    ASSERT_TRUE(loads(raw, [&] { window->webBrowser().Navigate(raw); }));
    const std::optional<PageState> rawState = shownPage();
    ASSERT_TRUE(rawState);
    EXPECT_TRUE(rawState->scriptRan);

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
