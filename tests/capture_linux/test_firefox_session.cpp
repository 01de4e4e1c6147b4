#include "capture/linux/firefoxprofile.h"
#include "capture/sources/firefoxpage.h"
#include "firefoxdesktop.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "support/pagereading.h"
#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QString kFirefox = QStringLiteral(" \u2014 Mozilla Firefox");

// Firefox writes its session this long after a change at most, with the
// user.js of the session tests; the tests wait for it a good deal longer.
// Without it the interval is 15 s, and Firefox runs the write when it is
// idle: on a busy machine that comes later still.
const QString kQuickSessionStore = QStringLiteral(R"(user_pref("browser.sessionstore.interval", 1000);)");
constexpr int kSessionWaitMs = 60000;

struct Pages {
    explicit Pages(FirefoxDesktop &firefox)
        : b(firefox.page("b.html", "Page B"), "Page B"),
          a(firefox.page("a.html", "Page A",
                         "<a href=\"b.html\" style=\"position:fixed;inset:0;display:block\">vers B</a>"),
            "Page A"),
          c(firefox.page("c.html", "Page C"), "Page C"),
          d(firefox.page("d.html", "Page D"), "Page D"),
          // Without a title the session store gives its address as its title.
          untitled(firefox.page("sans-titre.html", ""), {})
    {
        untitled.title = untitled.url;
    }
    ShownPage b, a, c, d, untitled;
};

// The session store's page for a window title, once it says this one.
bool sessionShows(const QString &profile, const QString &windowTitle, const ShownPage &page,
                  PageReading *last)
{
    return QTest::qWaitFor(
        [&] {
            *last = firefoxSessionFilePage(profile, windowTitle);
            return last->page == page;
        },
        kSessionWaitMs);
}

#define EXPECT_SESSION_SHOWS(windowTitle, page)                                                   \
    do {                                                                                          \
        PageReading last;                                                                         \
        EXPECT_TRUE(sessionShows(profile, windowTitle, page, &last))                              \
            << "window \"" << QString(windowTitle).toStdString() << "\": "                       \
            << ::testing::PrintToString(last) << " instead of " << ::testing::PrintToString(page); \
    } while (false)

} // namespace

TEST(FirefoxOnXvfb, TheSessionStoreFollowsTheWindowAndTabShown)
{
    if (const QString missing = FirefoxDesktop::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    FirefoxDesktop firefox({kQuickSessionStore});
    const Pages pages(firefox);
    ASSERT_TRUE(firefox.start(pages.a.url, pages.a.title + kFirefox));
    const uint32_t first = firefox.windows().front();

    // The profile of the process, from the lock file it holds.
    const QString profile = firefoxProfileOfProcess(firefox.pid());
    ASSERT_EQ(QFileInfo(profile).canonicalFilePath(), QFileInfo(firefox.profile()).canonicalFilePath());

    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.a);
    EXPECT_SESSION_SHOWS("", pages.a);

    // A click on a link, back, forward.
    firefox.activate(first);
    firefox.clickPage(first);
    ASSERT_TRUE(firefox.waitForTitle(first, pages.b.title + kFirefox));
    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.b);
    EXPECT_SESSION_SHOWS("", pages.b);
    firefox.keys("alt+Left");
    ASSERT_TRUE(firefox.waitForTitle(first, pages.a.title + kFirefox));
    EXPECT_SESSION_SHOWS("", pages.a);
    firefox.keys("alt+Right");
    ASSERT_TRUE(firefox.waitForTitle(first, pages.b.title + kFirefox));
    EXPECT_SESSION_SHOWS("", pages.b);

    // A new tab, typed into the address bar; then back to the first tab.
    // Firefox writes its session after a page loads, not after a mere change
    // of tab or window: until its next write, the tab selected in the session
    // is the one before, and only the window's title tells the tab.
    firefox.keys("ctrl+t");
    firefox.go(pages.c.url);
    ASSERT_TRUE(firefox.waitForTitle(first, pages.c.title + kFirefox));
    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.c);
    EXPECT_SESSION_SHOWS("", pages.c);
    firefox.keys("alt+1"); // Ctrl+1 elsewhere than Linux
    ASSERT_TRUE(firefox.waitForTitle(first, pages.b.title + kFirefox));
    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.b);

    // A second window, with a page, then a page without a title in a new
    // tab: its window shows Firefox's name alone.
    firefox.keys("ctrl+n");
    const std::optional<uint32_t> second = firefox.newWindow({first});
    ASSERT_TRUE(second);
    firefox.activate(*second);
    firefox.go(pages.d.url);
    ASSERT_TRUE(firefox.waitForTitle(*second, pages.d.title + kFirefox));
    EXPECT_SESSION_SHOWS(firefox.windowTitle(*second), pages.d);
    EXPECT_SESSION_SHOWS("", pages.d);
    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.b);
    firefox.keys("ctrl+t");
    firefox.go(pages.untitled.url);
    ASSERT_TRUE(firefox.waitForTitle(*second, "Mozilla Firefox")) << firefox.windowTitle(*second).toStdString();
    EXPECT_SESSION_SHOWS("Mozilla Firefox", pages.untitled);
    EXPECT_SESSION_SHOWS("", pages.untitled);

    // Back in the first window, on its first tab, a page typed in.
    firefox.activate(first);
    firefox.go(pages.a.url);
    ASSERT_TRUE(firefox.waitForTitle(first, pages.a.title + kFirefox));
    EXPECT_SESSION_SHOWS("", pages.a);
    EXPECT_SESSION_SHOWS(firefox.windowTitle(first), pages.a);
    EXPECT_SESSION_SHOWS(firefox.windowTitle(*second), pages.untitled);
}

TEST(FirefoxOnXvfb, APageOpenedAMomentAgoComesFromTheHistory)
{
    if (const QString missing = FirefoxDesktop::missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // The session store as users have it: written every 15 seconds at most.
    FirefoxDesktop firefox;
    const Pages pages(firefox);
    ASSERT_TRUE(firefox.start(pages.a.url, pages.a.title + kFirefox));
    const uint32_t window = firefox.windows().front();
    const QString profile = firefoxProfileOfProcess(firefox.pid());

    // Right after Firefox wrote its session, the next write is 15 s away.
    EXPECT_SESSION_SHOWS(firefox.windowTitle(window), pages.a);
    firefox.activate(window);
    firefox.go(pages.c.url);
    ASSERT_TRUE(firefox.waitForTitle(window, pages.c.title + kFirefox));
    const QString title = firefox.windowTitle(window);

    const PageReading sessionBefore = firefoxSessionFilePage(profile, title);
    PageReading shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            FirefoxWindowView view;
            view.title = title;
            shown = firefoxShownPage(profile, view);
            return shown.page.has_value();
        },
        5000));
    const PageReading sessionAfter = firefoxSessionFilePage(profile, title);
    EXPECT_EQ(shown, PageReading::found(pages.c));
    EXPECT_EQ(sessionBefore, PageReading::failed(ReadProblem::noMatchingTitle));
    EXPECT_EQ(sessionAfter, PageReading::failed(ReadProblem::noMatchingTitle));

    // Once written, the session says the same.
    EXPECT_SESSION_SHOWS(title, pages.c);
}
