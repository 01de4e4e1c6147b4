#pragma once

#include "capture/desktopwindows.h"
#include "capture/linux/browserfamily.h"
#include "capture/linux/browserwindow.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace lantrove {


// The browser window that the user used last, by the compositor's list.
struct WindowUsedLast {
    enum class Outcome {
        noBrowser, // no browser window is listed
        found,
        // Several native windows of one browser family, none activated
        // since the list was read: the browser's own files tell which one
        // it used last. `window` is none of them.
        oneFamily,
        unknown,   // several browser windows, none activated since the list was read
    };
    Outcome outcome = Outcome::noBrowser;
    DesktopWindow window;
    BrowserFamily family = BrowserFamily::chromium;
    // The X window it is when it runs under XWayland; none for a native one.
    std::optional<BrowserWindow> x11Window;
};

// Among the compositor's windows, the browser window activated last, or the
// only browser window; under XWayland, the X window the compositor names, or
// else the one of the browsers' X windows (topmost first) with its family
// and title. Without one activated
// since, native windows of one family are left to that browser's files.
WindowUsedLast browserWindowUsedLast(const std::vector<DesktopWindow> &windows,
                                     const std::vector<BrowserWindow> &x11Windows);

} // namespace lantrove
