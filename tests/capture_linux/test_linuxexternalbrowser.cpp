#include "capture/fakedesktopwindows.h"
#include "capture/linux/linuxexternalbrowser.h"

#include <gtest/gtest.h>

using namespace lantrove;

// The first desktop that lists its windows decides; what it lists goes
// through the one chooser, and the window chosen is activated there.
TEST(LinuxExternalBrowser, TheFirstDesktopThatListsItsWindowsDecides)
{
    const DesktopWindow program{1, "lantrove", "Lantrove Plus v1.0", 9, 0, 0};
    const DesktopWindow firefox{2, "firefox-esr", "Alpha — Mozilla Firefox", 0, 0, 0};
    const DesktopWindow chromium{3, "chromium", "Bravo - Chromium", 0, 0, 0};

    FakeDesktopWindows silent, listing, after;
    after.listed = std::vector<DesktopWindow>{program};
    LinuxExternalBrowser browser({&silent, &listing, &after});

    // Nothing listed anywhere, off Wayland: no browser.
    listing.listed.reset();
    after.listed.reset();
    EXPECT_FALSE(browser.findAndRaise());

    // No browser among the windows.
    listing.listed = std::vector<DesktopWindow>{program};
    EXPECT_FALSE(browser.findAndRaise());

    // Two browsers of two families, neither used since the list was read:
    // found, but which one cannot be told, and nothing is activated.
    listing.listed = std::vector<DesktopWindow>{program, firefox, chromium};
    ASSERT_TRUE(browser.findAndRaise());
    EXPECT_TRUE(browser.windowInformation().isEmpty());
    EXPECT_EQ(browser.lastProblem(), ReadProblem::windowUsedLastUnknown);
    EXPECT_TRUE(listing.activated.empty());

    // The one used last is activated on the desktop that listed it. Its
    // process is unknown here: its files cannot be read.
    DesktopWindow usedChromium = chromium;
    usedChromium.activatedOrder = 5;
    listing.listed = std::vector<DesktopWindow>{program, firefox, usedChromium};
    ASSERT_TRUE(browser.findAndRaise());
    EXPECT_EQ(listing.activated, std::vector<quint32>{3});
    EXPECT_TRUE(after.activated.empty());
    EXPECT_TRUE(browser.windowInformation().isEmpty());
    EXPECT_NE(browser.lastProblem(), ReadProblem::none);
}
