#pragma once

#include "capture/linux/browserwindow.h"

#include <optional>
#include <vector>

namespace lantrove {

// What a desktop that lists its windows to no program leaves to go by: the
// browsers' X windows (XWayland's, titled, topmost first) and the user's
// browser processes that show no X window.
struct UnlistedBrowsers {
    std::vector<BrowserWindow> x11Windows;
    std::vector<BrowserWindow> nativeProcesses;
};

// The browser window to read when there is only one to read: one X window
// and no native browser, or one native browser and no X window. None when
// there is no browser; `several` when nothing tells which one was used last.
struct UnlistedChoice {
    std::optional<BrowserWindow> window;
    bool several = false;
};
UnlistedChoice onlyUnlistedBrowser(const UnlistedBrowsers &browsers);

} // namespace lantrove
