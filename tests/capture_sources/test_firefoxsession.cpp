#include "capture/sources/firefoxsession.h"
#include "firefoxsessionjson.h"

#include <gtest/gtest.h>

#include "support/pagereading.h"
#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const ShownPage kA{"file:///tmp/a.html", "Page A"};
const ShownPage kB{"file:///tmp/b.html", "Page B"};
const ShownPage kC{"file:///tmp/c.html", "Page C"};
const ShownPage kD{"file:///tmp/d.html", "Page D"};
const ShownPage kE{"file:///tmp/e.html", "Page E"};
// Another page with the title of the first.
const ShownPage kOtherA{"file:///tmp/autre-a.html", "Page A"};
// A page without a title: Firefox stores its address as its title.
const ShownPage kUntitled{"file:///tmp/sans-titre.html", "file:///tmp/sans-titre.html"};
const ShownPage kNewTab{"about:newtab", "New Tab"};

PageReading found(const ShownPage &page)
{
    return PageReading::found(page);
}

PageReading failed(ReadProblem problem)
{
    return PageReading::failed(problem);
}

PageReading pageOf(const QByteArray &json, const QString &windowTitle)
{
    const FirefoxSessionReading reading = readFirefoxSession(json);
    if (reading.problem != ReadProblem::none)
        return failed(reading.problem);
    return firefoxSessionPage(reading.session, windowTitle);
}

struct Case {
    const char *what;
    QByteArray json;
    QString windowTitle;
    PageReading expected;
};

void check(const std::vector<Case> &cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(pageOf(c.json, c.windowTitle), c.expected) << c.what;
}

// Window 1 shows B (after A) in its selected tab beside C; window 2, the
// selected one, shows the other A in its selected tab beside D.
const QByteArray kTwoWindows = sessionJson(
    {{{{{kA, kB}, 2}, {{kC}, 1}}, 1}, {{{{kD}, 1}, {{kOtherA}, 1}}, 2}}, 2);

} // namespace

TEST(FirefoxSession, TheWindowTitleTellsTheTabSelectedTabsFirstOrSaysWhyNot)
{
    check({
        {"a window's selected tab", kTwoWindows, window(kB), found(kB)},
        {"a tab that is not selected", kTwoWindows, window(kD), found(kD)},
        {"another window's tab that is not selected", kTwoWindows, window(kC), found(kC)},
        {"the selected tab over the earlier page of the same title in another tab's history",
         kTwoWindows, window(kA), found(kOtherA)},
        {"a hyphen before the browser's name", kTwoWindows, "Page B - Mozilla Firefox", found(kB)},
        {"a private window's title", kTwoWindows, "Page B \u2014 Mozilla Firefox Private Browsing",
         failed(ReadProblem::privateWindow)},
        {"a private window's title in another language", kTwoWindows,
         "Page B \u2014 Mozilla Firefox Privater Modus", failed(ReadProblem::privateWindow)},
        {"a title shown by no tab", kTwoWindows, window(kE), failed(ReadProblem::noMatchingTitle)},
        {"the start of a title only", kTwoWindows, "Page \u2014 Mozilla Firefox",
         failed(ReadProblem::noMatchingTitle)},
        {"an earlier page of a tab's history", sessionJson({{{{{kA, kB}, 2}}, 1}}, 1), window(kA),
         failed(ReadProblem::noMatchingTitle)},
        // The store may be older than the user's last change of window.
        {"two windows' selected tabs with equal titles",
         sessionJson({{{{{kA}, 1}}, 1}, {{{{kOtherA}, 1}}, 1}}, 1), window(kA), failed(ReadProblem::severalPages)},
        {"two windows' selected tabs with equal titles, the other window selected",
         sessionJson({{{{{kA}, 1}}, 1}, {{{{kOtherA}, 1}}, 1}}, 2), window(kA), failed(ReadProblem::severalPages)},
        {"a selected tab over an earlier tab of the same title",
         sessionJson({{{{{kOtherA}, 1}, {{kA}, 1}}, 2}}, 1), window(kA), found(kA)},
        {"a selected tab of another window over a tab of the selected window",
         sessionJson({{{{{kOtherA}, 1}, {{kB}, 1}}, 2}, {{{{kA}, 1}}, 1}}, 1), window(kA), found(kA)},
    });
}

TEST(FirefoxSession, WithoutAWindowTitleTheSelectedWindowTabAndEntry)
{
    const auto one = [](std::vector<ShownPage> entries, int index) {
        return sessionJson({{{{std::move(entries), index}}, 1}}, 1);
    };
    const auto tabs = [](int selected) {
        return sessionJson({{{{{kA}, 1}, {{kB}, 1}, {{kC}, 1}}, selected}}, 1);
    };
    const auto windows = [](int selectedWindow) {
        return sessionJson({{{{{kA}, 1}}, 1}, {{{{kB}, 1}}, 1}, {{{{kC}, 1}}, 1}}, selectedWindow);
    };
    check({
        {"the selected window and tab", kTwoWindows, "", found(kOtherA)},
        {"the entry at the index", one({kA, kB, kC}, 2), "", found(kB)},
        {"the first entry", one({kA, kB, kC}, 1), "", found(kA)},
        {"no index: the last entry", one({kA, kB, kC}, 0), "", found(kC)},
        {"an index past the end: the last entry", one({kA, kB, kC}, 9), "", found(kC)},
        {"a negative index: the first entry", one({kA, kB, kC}, -2), "", found(kA)},
        {"the selected tab", tabs(2), "", found(kB)},
        {"no selected tab: the first", tabs(0), "", found(kA)},
        {"a selected tab past the end: the last", tabs(7), "", found(kC)},
        {"a negative selected tab: the first", tabs(-1), "", found(kA)},
        {"the selected window", windows(3), "", found(kC)},
        {"no selected window: the first", windows(0), "", found(kA)},
        {"a selected window past the end: the last", windows(5), "", found(kC)},
        {"a selected window without tabs", sessionJson({{{}, 0}, {{{{kB}, 1}}, 1}}, 1), "",
         failed(ReadProblem::noMatchingTitle)},
        {"a selected tab without entries", sessionJson({{{{{}, 0}}, 1}}, 1), "",
         failed(ReadProblem::noSession)},
    });
}

TEST(FirefoxSession, FirefoxsNameAloneStandsForAPageWithoutATitle)
{
    const QString bare = QStringLiteral("Mozilla Firefox");
    check({
        {"a page without a title",
         sessionJson({{{{{kB}, 1}}, 1}, {{{{kA}, 1}, {{kUntitled}, 1}}, 2}}, 1), bare,
         found(kUntitled)},
        {"a new tab", sessionJson({{{{{kB}, 1}, {{kNewTab}, 1}}, 2}}, 1), bare, found(kNewTab)},
        {"two windows' selected tabs without a title",
         sessionJson({{{{{kNewTab}, 1}}, 1}, {{{{kUntitled}, 1}}, 1}}, 2), bare, failed(ReadProblem::severalPages)},
        {"no page without a title", kTwoWindows, bare, failed(ReadProblem::noMatchingTitle)},
        {"nor is a titled page matched by its address", kTwoWindows, "file:///tmp/b.html",
         failed(ReadProblem::noMatchingTitle)},
    });
}

TEST(FirefoxSession, OnlyOpenWindowsTabsAndTheirOwnPagesCount)
{
    const QByteArray closedWindow = sessionJson({{{{{kA}, 1}}, 1}}, 1, {{{{{kE}, 1}}, 1}});
    const QByteArray closedTab = sessionJson({{{{{kA}, 1}}, 1, {{{kE}, 1}}}}, 1);
    const QByteArray frame =
        R"({"windows":[{"tabs":[{"entries":[)" + entryJson(kA, entryJson(kE)) +
        R"(],"index":1}],"selected":1}],"selectedWindow":1})";
    check({
        {"a closed window", closedWindow, window(kE), failed(ReadProblem::noMatchingTitle)},
        {"a closed tab", closedTab, window(kE), failed(ReadProblem::noMatchingTitle)},
        {"a frame of the page", frame, window(kE), failed(ReadProblem::noMatchingTitle)},
        {"the page around the frame", frame, window(kA), found(kA)},
        {"only closed windows", sessionJson({}, 0, {{{{{kE}, 1}}, 1}}), "",
         failed(ReadProblem::noSession)},
        {"no windows", R"({"windows":[],"selectedWindow":0})", window(kA),
         failed(ReadProblem::noSession)},
        {"no list of windows", R"({"version":["sessionrestore",1]})", "",
         failed(ReadProblem::noSession)},
    });
}

TEST(FirefoxSession, ReadsJsonAsJsonWhateverItsSpellingAndOddValues)
{
    const QString title = QStringLiteral("\u00c9t\u00e9 \"guillemets\" \\ / \U0001F600 \t fin");
    const ShownPage escaped{"file:///tmp/%C3%A9t%C3%A9.html", title};
    // A tab showing A, B then C, with this index member.
    const auto one = [](const QByteArray &index) {
        return "{\"windows\":[{\"tabs\":[{\"entries\":[" + entryJson(kA) + "," + entryJson(kB) +
               "," + entryJson(kC) + "]," + index + "}]}]}";
    };
    check({
        {"escapes as Firefox writes them", sessionJson({{{{{escaped}, 1}}, 1}}, 1), window(escaped),
         found(escaped)},
        {"every escape JSON has",
         R"({"windows":[{"tabs":[{"entries":[{"url":"file:\/\/\/tmp\/%C3%A9t%C3%A9.html","title":)"
         R"("\u00c9t\u00E9 \"guillemets\" \\ \/ \ud83d\ude00 \t fin"}]}]}]})",
         window(escaped), found(escaped)},
        {"spaces, tabs and line ends between the parts",
         " \n{ \"windows\" :\r\n[ {\t\"tabs\" : [ { \"entries\" : [ { \"url\" : \"file:///tmp/a.html\" ,"
         " \"title\" : \"Page A\" } ] , \"index\" : 1 } ] } ] }\n",
         window(kA), found(kA)},
        {"escaped member names",
         R"({"win\u0064ows":[{"t\u0061bs":[{"entries":[{"url":"file:///tmp/a.html","titl\u0065":"Page A"}]}]}]})",
         window(kA), found(kA)},
        {"the last of repeated members",
         "{\"windows\":[" + windowJson({{{{kA}, 1}}, 1}) + "],\"windows\":[" +
             windowJson({{{{kB}, 1}}, 1}) + "]}",
         "", found(kB)},
        {"numbers written as floats", one(R"("index":2.0E0)"), "", found(kB)},
        {"an index that is not whole counts as none", one(R"("index":1.5)"), "", found(kC)},
        {"an index written as text counts as none", one(R"("index":"1")"), "", found(kC)},
        {"an index beyond any int counts as none", one(R"("index":1e300)"), "", found(kC)},
        {"windows that are not a list count as none", R"({"windows":{"tabs":[]}})", "",
         failed(ReadProblem::noSession)},
        {"a window that is not an object keeps its place",
         "{\"windows\":[7," + windowJson({{{{kB}, 1}}, 1}) + "],\"selectedWindow\":2}", "",
         found(kB)},
        {"a tab that is not an object keeps its place",
         R"({"windows":[{"tabs":[null,{"entries":[{"url":"file:///tmp/b.html","title":"Page B"}]}],"selected":2}]})",
         "", found(kB)},
        {"an entry that is not an object is a page without address or title",
         R"({"windows":[{"tabs":[{"entries":["file:///tmp/a.html"]}]}]})", "",
         found(ShownPage{})},
        {"an address that is not text counts as none",
         R"({"windows":[{"tabs":[{"entries":[{"url":["x"],"title":"Page A"}]}]}]})", window(kA),
         found(ShownPage{"", "Page A"})},
        {"huge numbers and deep values around the layout",
         "{\"cookies\":" + QByteArray(100000, '[') + "1e999" + QByteArray(100000, ']') +
             ",\"windows\":[" + windowJson({{{{kA}, 1}}, 1}) + "]}",
         "", found(kA)},
    });
}

TEST(FirefoxSession, DamagedTextIsNotUnderstoodWhereverItBreaks)
{
    const char *const damaged[] = {
        "", " ", "null", "[]", "\"windows\"", "{", "}", "{\"windows\":[}", "{\"windows\":[]}}",
        "{\"windows\":[]} x", "{\"windows\":[],}", "{'windows':[]}", "{windows:[]}",
        "{\"windows\" []}", "{\"windows\":[{\"tabs\":[] \"selected\":1}]}",
        "{\"a\":01}", "{\"a\":-}", "{\"a\":1.}", "{\"a\":.5}", "{\"a\":+1}", "{\"a\":1e}",
        "{\"a\":tru}", "{\"a\":nul}", "{\"a\":True}", "{\"a\":\"\\x\"}", "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\u12g4\"}", "{\"a\":\"cut}", "{\"a\":\"cut\\", "\xef\xbb\xbf{}", "{\"a\":[1 2]}",
        "{\"a\":[1,]}", "{\"a\":{\"b\"}}", "{\"a\":{\"b\":1,}}", "{\"a\":{1:2}}",
    };
    for (const char *text : damaged) {
        EXPECT_EQ(readFirefoxSession(QByteArrayView(text)).problem, ReadProblem::notUnderstood)
            << text;
    }
    // Cut anywhere, a session is no longer JSON.
    const QByteArray whole = kTwoWindows;
    ASSERT_EQ(readFirefoxSession(whole).problem, ReadProblem::none);
    for (qsizetype size = 0; size < whole.size(); ++size) {
        ASSERT_EQ(readFirefoxSession(whole.first(size)).problem, ReadProblem::notUnderstood)
            << whole.first(size).toStdString();
    }
    // Nesting that never closes, in a part that is skipped and in one that is read.
    EXPECT_EQ(readFirefoxSession("{\"cookies\":" + QByteArray(1000000, '[')).problem,
              ReadProblem::notUnderstood);
    EXPECT_EQ(readFirefoxSession("{\"windows\":[{\"tabs\":[{\"entries\":[{\"url\":" +
                                 QByteArray(1000000, '{'))
                  .problem,
              ReadProblem::notUnderstood);
}

TEST(FirefoxSession, AHugeSessionIsReadInOnePassAndTooManyTabsAreRefused)
{
    // Five thousand tabs of ten entries with large form data beside them.
    const QByteArray formData = ",\"formdata\":{\"id\":{\"text\":\"" + QByteArray(8000, 'x') + "\"}}";
    QByteArray tabs;
    for (int i = 1; i <= 5000; ++i) {
        std::vector<QByteArray> entries;
        for (int j = 1; j <= 10; ++j) {
            entries.push_back(entryJson({QStringLiteral("https://example.org/%1/%2").arg(i).arg(j),
                                         QStringLiteral("Page %1.%2").arg(i).arg(j)}));
        }
        tabs += (i > 1 ? "," : "") + QByteArray("{\"entries\":[") + joined(entries) + "]" +
                formData + ",\"index\":" + QByteArray::number(i % 10 + 1) + "}";
    }
    const QByteArray json = R"({"windows":[{"tabs":[)" + tabs + R"(],"selected":4321}],"selectedWindow":1})";
    ASSERT_GT(json.size(), 50 * 1024 * 1024);

    const FirefoxSessionReading reading = readFirefoxSession(json);
    ASSERT_EQ(reading.problem, ReadProblem::none);
    ASSERT_EQ(reading.session.windows.size(), 1u);
    EXPECT_EQ(reading.session.windows[0].tabs.size(), 5000u);
    const ShownPage selected{"https://example.org/4321/2", "Page 4321.2"};
    const ShownPage other{"https://example.org/17/8", "Page 17.8"};
    EXPECT_EQ(firefoxSessionPage(reading.session, ""), found(selected));
    EXPECT_EQ(firefoxSessionPage(reading.session, window(other)), found(other));

    // A window and its tabs count against the limit.
    EXPECT_EQ(readFirefoxSession(json, 5001).problem, ReadProblem::none);
    EXPECT_EQ(readFirefoxSession(json, 5000).problem, ReadProblem::tooLarge);
    // Damage past the limit is still damage.
    EXPECT_EQ(readFirefoxSession(json.chopped(1), 10).problem, ReadProblem::notUnderstood);
}
