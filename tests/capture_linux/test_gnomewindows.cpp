#include "capture/gnome/gnomewindowlist.h"
#include "capture/linux/unlistedbrowser.h"
#include "capture/linux/windowusedlast.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// What the extension answered on GNOME Shell 43 with XWayland: Firefox and a
// terminal native, Chromium and an X tool through XWayland, Chromium used last.
const QByteArray kReply = R"([
 {"id":7,"title":"Mozilla Firefox","pid":17056,"class":"firefox-esr","appId":"firefox-esr","xwayland":false,"x11":0,"order":7},
 {"id":2,"title":"Natif","pid":16861,"class":"foot","appId":"foot","xwayland":false,"x11":0,"order":2},
 {"id":6,"title":"about:blank - Chromium","pid":17057,"class":"Chromium","appId":"","xwayland":true,"x11":6291460,"order":8},
 {"id":3,"title":"Message X","pid":16862,"class":"Xmessage","appId":"","xwayland":true,"x11":4194352,"order":5}
])";

} // namespace

TEST(GnomeWindows, TheExtensionsAnswerGivesEachWindowItsProcessAndOrderOfUse)
{
    const std::vector<DesktopWindow> expected = {
        {7, "firefox-esr", "Mozilla Firefox", 7, 17056, 0},
        {2, "foot", "Natif", 2, 16861, 0},
        {6, "Chromium", "about:blank - Chromium", 8, 17057, 6291460},
        {3, "Xmessage", "Message X", 5, 16862, 4194352},
    };
    EXPECT_EQ(gnomeWindowsOfReply(kReply), expected);
    // The chooser takes the browser used last from it.
    const WindowUsedLast used = browserWindowUsedLast(gnomeWindowsOfReply(kReply), {});
    EXPECT_EQ(used.outcome, WindowUsedLast::Outcome::found);
    EXPECT_EQ(used.window.key, 6u);
}

TEST(GnomeWindows, WhatIsNotUnderstoodIsLeftOut)
{
    const std::pair<const char *, std::size_t> cases[] = {
        {R"([{"id":1,"title":"A","pid":5,"class":"","appId":"firefox","xwayland":false,"x11":0,"order":0}])", 1},
        // A window id 0, negative or fractional numbers, a title that is no text.
        {R"([{"id":0,"title":"A","pid":5,"class":"c","xwayland":false,"x11":0,"order":1}])", 0},
        {R"([{"id":1,"title":"A","pid":-5,"class":"c","xwayland":false,"x11":0,"order":1}])", 0},
        {R"([{"id":1.5,"title":"A","pid":5,"class":"c","xwayland":false,"x11":0,"order":1}])", 0},
        {R"([{"id":1,"title":null,"pid":5,"class":"c","xwayland":false,"x11":0,"order":1}])", 0},
        {R"([{"id":1,"title":"A","pid":5,"class":"c","xwayland":true,"x11":99999999999,"order":1}])", 0},
        {R"([7, "text", null, {"id":2,"title":"B","pid":0,"class":"c","xwayland":false,"x11":0,"order":3}])", 1},
        {R"({"id":1})", 0},
        {"not json", 0},
        {"", 0},
    };
    for (const auto &[json, count] : cases)
        EXPECT_EQ(gnomeWindowsOfReply(QByteArray(json)).size(), count) << json;
    // The time of a window's last change, where the extension tells it.
    const std::vector<DesktopWindow> changed = gnomeWindowsOfReply(
        R"([{"id":1,"title":"A","pid":5,"class":"c","xwayland":false,"x11":0,"order":1,"changed":1767312000123},
            {"id":2,"title":"B","pid":5,"class":"c","xwayland":false,"x11":0,"order":2}])");
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].lastChange, QDateTime::fromMSecsSinceEpoch(1767312000123, Qt::UTC));
    EXPECT_FALSE(changed[1].lastChange.isValid());
    // A native window's app id stands for its class when it has none; an
    // X id of a window that is not XWayland's is not taken.
    const std::vector<DesktopWindow> native = gnomeWindowsOfReply(
        R"([{"id":1,"title":"A","pid":5,"class":"","appId":"firefox","xwayland":false,"x11":42,"order":0}])");
    ASSERT_EQ(native.size(), 1u);
    EXPECT_EQ(native.front().appId, "firefox");
    EXPECT_EQ(native.front().x11Id, 0u);

    QByteArray huge = "[" + QByteArray(kMaxGnomeListBytes, ' ') + "]";
    EXPECT_TRUE(gnomeWindowsOfReply(huge).empty());
}

// A desktop that lists its windows to no one: only a single browser is read;
// several, and nothing tells which one the user used last.
TEST(UnlistedBrowser, OnlyASingleBrowserIsRead)
{
    const BrowserWindow xChromium{40, 400, BrowserFamily::chromium, "Page - Chromium"};
    const BrowserWindow xFirefox{41, 401, BrowserFamily::firefox, "Page — Mozilla Firefox"};
    const BrowserWindow nativeFirefox{0, 500, BrowserFamily::firefox, {}};
    const BrowserWindow nativeChromium{0, 501, BrowserFamily::chromium, {}};
    struct Case {
        const char *what;
        UnlistedBrowsers browsers;
        qint64 pid; // 0: none
        bool several;
    };
    const Case cases[] = {
        {"no browser", {}, 0, false},
        {"one native browser", {{}, {nativeFirefox}}, 500, false},
        {"one X window", {{xChromium}, {}}, 400, false},
        {"two native browsers", {{}, {nativeFirefox, nativeChromium}}, 0, true},
        {"an X window beside a native browser", {{xChromium}, {nativeFirefox}}, 0, true},
        {"two X windows", {{xChromium, xFirefox}, {}}, 0, true},
    };
    for (const Case &c : cases) {
        const UnlistedChoice choice = onlyUnlistedBrowser(c.browsers);
        EXPECT_EQ(choice.window ? choice.window->pid : 0, c.pid) << c.what;
        EXPECT_EQ(choice.several, c.several) << c.what;
    }
}
