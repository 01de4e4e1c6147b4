#pragma once

#include "capture/sources/chromiumsession.h"

#include <QString>
#include <chrono>

namespace lantrove {

// The browser writes its session file about 2.5 s after a change.
constexpr std::chrono::milliseconds kChromiumWriteDelay{3000};

// The page of a session that a browser window with this title shows.
struct ChromiumPageChoice {
    PageReading reading;
    // Whether the window's title itself named the page. Otherwise the page is
    // a guess that holds only once the file has every change of the browser:
    // the browser writes a page's title only when it leaves the page, so the
    // shown page's title is most often not in the file yet.
    bool byTitle = false;
};

// The window whose page the title shows (the active one among several);
// failing that, the one page whose title is not written yet, or the active
// window's if it is one of those (noMatchingTitle when neither tells). An
// empty title (no X11 window, as under Wayland) takes the active window, else
// the newest one.
ChromiumPageChoice chooseChromiumPage(const ChromiumSession &session, const QString &windowTitle);

// The page that the window with this title shows, from a session file. A
// guess is taken only from a file that the browser has finished writing: it
// waits for the browser's next write, at most `settle`, and reads again.
// No path (no session file found yet): noSession; a file missing or closed
// to reading: unreadable.
PageReading chromiumPageFromSessionFile(const QString &path, const QString &windowTitle,
                                        std::chrono::milliseconds settle = kChromiumWriteDelay,
                                        const ChromiumSessionLimits &limits = {});

// Waits until the file changes (its size or time), at most `bound`; whether
// it did.
bool waitForNextWrite(const QString &path, std::chrono::milliseconds bound);

} // namespace lantrove
