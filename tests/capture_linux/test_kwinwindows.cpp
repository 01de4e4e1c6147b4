#include "capture/kwin/kwinwindowlist.h"
#include "capture/linux/windowusedlast.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// What the listing script answered in a KWin 5.27 session at a click in the
// program: native Firefox used before it, an XWayland Chromium under both.
const QByteArray kReply = R"([
 {"windowClass":"chromium","caption":"Page D - Chromium","pid":4120,"x11Id":4194308,
  "id":"{4532505e-cb40-467f-9bd8-3b65745377a6}","stacking":0},
 {"windowClass":"firefox-esr","caption":"Page A — Mozilla Firefox","pid":4116,"x11Id":0,
  "id":"{888da333-be17-4771-9a95-38ff38f2f53d}","stacking":1},
 {"windowClass":"lantrove","caption":"Lantrove Plus v1.0","pid":4200,"x11Id":0,
  "id":"{0d9ab2f1-7d7e-4c1e-9a3b-2f33b4c5d6e7}","stacking":2}
])";

} // namespace

TEST(KWinWindows, TheScriptsReplyGivesEachWindowItsProcessAndOrderOfUse)
{
    const std::vector<KWinWindow> windows = kwinWindowsOfReply(kReply);
    const std::vector<KWinWindow> expected = {
        {{1, "chromium", "Page D - Chromium", 1, 4120, 4194308}, "{4532505e-cb40-467f-9bd8-3b65745377a6}"},
        {{2, "firefox-esr", "Page A — Mozilla Firefox", 2, 4116, 0}, "{888da333-be17-4771-9a95-38ff38f2f53d}"},
        {{3, "lantrove", "Lantrove Plus v1.0", 3, 4200, 0}, "{0d9ab2f1-7d7e-4c1e-9a3b-2f33b4c5d6e7}"},
    };
    EXPECT_EQ(windows, expected);

    // What cannot be a window of the list is left out, and a reply that is
    // no list gives none.
    const std::pair<QByteArray, std::size_t> cases[] = {
        {R"([{"windowClass":"chromium","caption":"A","id":"{x}"}])", 0},              // no stacking order
        {R"([{"windowClass":"chromium","caption":"A","id":"{x}","stacking":-1}])", 0}, // nor a negative one
        {R"([{"caption":"A","id":"{x}","stacking":0}])", 0},                          // no class
        {R"([{"windowClass":"chromium","stacking":0}])", 0},                          // no id to activate it by
        {R"([{"windowClass":"chromium","id":"{x}","stacking":0,"pid":-5,"x11Id":1e12}])", 1},
        {R"({"windowClass":"chromium","id":"{x}","stacking":0})", 0},
        {"", 0},
        {"[", 0},
        {"[]", 0},
    };
    for (const auto &[json, count] : cases)
        EXPECT_EQ(kwinWindowsOfReply(json).size(), count) << json.constData();
    const DesktopWindow odd = kwinWindowsOfReply(cases[4].first).at(0).shown;
    EXPECT_EQ(odd.pid, 0);
    EXPECT_EQ(odd.x11Id, 0u);
}

// At the click the program's own window is on top: the browser window under
// it is the one used last, and KWin names its process and X window.
TEST(KWinWindows, TheBrowserUnderTheProgramIsTakenWithTheProcessKWinNames)
{
    std::vector<DesktopWindow> windows;
    for (const KWinWindow &window : kwinWindowsOfReply(kReply))
        windows.push_back(window.shown);
    // No X server is asked: KWin told which window is under XWayland.
    WindowUsedLast used = browserWindowUsedLast(windows, {});
    ASSERT_EQ(used.outcome, WindowUsedLast::Outcome::found);
    EXPECT_EQ(used.window.key, 2u);
    EXPECT_EQ(used.window.pid, 4116);
    EXPECT_EQ(used.family, BrowserFamily::firefox);
    EXPECT_FALSE(used.x11Window);

    // The XWayland Chromium raised above Firefox: the X window KWin names,
    // with the process that window names on this machine (the X server's
    // list: another window of the same title first).
    windows[0].activatedOrder = 5;
    const std::vector<BrowserWindow> x11Windows = {{4194400u, 777, BrowserFamily::chromium, "Page D - Chromium"},
                                                   {4194308u, 4120, BrowserFamily::chromium, "Page D - Chromium"}};
    used = browserWindowUsedLast(windows, x11Windows);
    ASSERT_EQ(used.outcome, WindowUsedLast::Outcome::found);
    ASSERT_TRUE(used.x11Window);
    EXPECT_EQ(used.x11Window->id, 4194308u);
    EXPECT_EQ(used.x11Window->pid, 4120);
    EXPECT_EQ(used.x11Window->family, BrowserFamily::chromium);
    EXPECT_EQ(used.x11Window->title, "Page D - Chromium");
    // Not on the X server's list (no X connection, or a window of another
    // machine): the process KWin copied from it is not taken.
    used = browserWindowUsedLast(windows, {});
    ASSERT_TRUE(used.x11Window);
    EXPECT_EQ(used.x11Window->id, 4194308u);
    EXPECT_EQ(used.x11Window->pid, 0);
}

// The id is written into the script's text: anything but a uuid is not.
TEST(KWinWindows, OnlyAUuidEntersTheActivationScript)
{
    const QString id = QStringLiteral("{888da333-be17-4771-9a95-38ff38f2f53d}");
    EXPECT_TRUE(kwinActivationScript(id).contains(u'"' + id + u'"'));
    for (const char *hostile : {"\"); workspace.slotWindowClose(); (\"", "{888da333-be17-4771-9a95-38ff38f2f53d}\"",
                                "888da333-be17-4771-9a95-38ff38f2f53d", ""}) {
        const QString script = kwinActivationScript(QString::fromUtf8(hostile));
        EXPECT_TRUE(script.contains(QStringLiteral("=== \"\")"))) << hostile;
        EXPECT_FALSE(script.contains(QStringLiteral("slotWindowClose"))) << hostile;
    }
}
