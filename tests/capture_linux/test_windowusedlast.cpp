#include "capture/linux/windowusedlast.h"
#include "capture/wlroots/toplevelstates.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

QByteArray states(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (quint32 value : values)
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    return bytes;
}

} // namespace

// The states come as the compositor writes them: 32-bit values in the
// machine's order, maximised 0, minimised 1, activated 2, full screen 3.
TEST(WindowUsedLast, TheActivatedStateIsReadFromTheCompositorsBytes)
{
    const std::pair<QByteArray, bool> cases[] = {
        {states({2}), true},
        {states({0, 2}), true},
        {states({0, 1, 3}), false},
        {states({}), false},
        // A value cut short, or a value that only holds a 2 in another byte.
        {states({2}).left(3), false},
        {states({0x0200}), false},
        {states({0}) + QByteArray(1, '\2'), false},
    };
    for (const auto &[bytes, activated] : cases)
        EXPECT_EQ(statesHoldActivated(bytes), activated) << bytes.toHex().constData();
}

TEST(WindowUsedLast, TheBrowserWindowActivatedLastIsTakenNativeOrUnderXWayland)
{
    using O = WindowUsedLast::Outcome;
    const DesktopWindow program{1, "Lantrove", "Lantrove Plus v1.0", 9};
    const DesktopWindow firefox{2, "firefox-esr", "Alpha — Mozilla Firefox", 5};
    const DesktopWindow chromium{3, "chromium", "Bravo - Chromium", 7};
    const DesktopWindow xChromium{4, "Chromium", "Charlie - Chromium", 6};
    const DesktopWindow untouched{5, "firefox-esr", "Delta — Mozilla Firefox", 0};
    const DesktopWindow otherUntouched{6, "chromium", "Echo - Chromium", 0};
    // The X server's browser windows, topmost first.
    const std::vector<BrowserWindow> x11 = {{0x400001, 40, BrowserFamily::chromium, "Charlie - Chromium"},
                                            {0x400002, 41, BrowserFamily::firefox, "Bravo - Chromium"}};
    struct Case {
        const char *what;
        std::vector<DesktopWindow> windows;
        O outcome;
        quint32 key;
        BrowserFamily family;
        qint64 x11Process; // 0: a native window
    };
    const Case cases[] = {
        {"no window at all", {}, O::noBrowser, 0, BrowserFamily::chromium, 0},
        {"only the program's", {program}, O::noBrowser, 0, BrowserFamily::chromium, 0},
        {"the later of two native browsers, not the first listed", {program, firefox, chromium}, O::found, 3,
         BrowserFamily::chromium, 0},
        {"a native window used after an XWayland one", {xChromium, program, chromium}, O::found, 3,
         BrowserFamily::chromium, 0},
        {"an XWayland window used last, found on the X server", {firefox, xChromium, untouched}, O::found, 4,
         BrowserFamily::chromium, 40},
        {"a window of another family with the same title is not it", {xChromium, chromium}, O::found, 3,
         BrowserFamily::chromium, 0},
        {"the only browser window, though not activated since", {program, untouched}, O::found, 5,
         BrowserFamily::firefox, 0},
        {"one activated since beats those that were not", {untouched, firefox, otherUntouched}, O::found, 2,
         BrowserFamily::firefox, 0},
        {"several, none activated since", {untouched, program, otherUntouched}, O::unknown, 0,
         BrowserFamily::chromium, 0},
        // Firefox's or Chromium's files name the window the browser used last.
        {"several native ones of one family, none activated since",
         {untouched, program, DesktopWindow{7, "firefox-esr", "Foxtrot — Mozilla Firefox", 0}}, O::oneFamily, 0,
         BrowserFamily::firefox, 0},
        {"one family, but one of them under XWayland",
         {otherUntouched, DesktopWindow{8, "Chromium", "Charlie - Chromium", 0}}, O::unknown, 0,
         BrowserFamily::chromium, 0},
    };
    for (const Case &c : cases) {
        const WindowUsedLast used = browserWindowUsedLast(c.windows, x11);
        EXPECT_EQ(used.outcome, c.outcome) << c.what;
        if (c.outcome == O::oneFamily)
            EXPECT_EQ(used.family, c.family) << c.what;
        if (c.outcome != O::found)
            continue;
        EXPECT_EQ(used.window.key, c.key) << c.what;
        EXPECT_EQ(used.family, c.family) << c.what;
        EXPECT_EQ(used.x11Window ? used.x11Window->pid : 0, c.x11Process) << c.what;
    }
}
