#pragma once

#include "capture/shownpage.h"

#include <QByteArrayView>
#include <QIODevice>
#include <optional>
#include <vector>

namespace lantrove {

// An open window of a Chromium-family browser, as its session file tells it:
// the page of its selected tab.
struct ChromiumWindowPage {
    qint32 windowId = 0;
    ShownPage page;

    friend bool operator==(const ChromiumWindowPage &, const ChromiumWindowPage &) = default;
};

// What a session file says the browser shows: each open window that has a
// page, by window id, and the window activated last among them.
struct ChromiumSession {
    std::vector<ChromiumWindowPage> windows;
    std::optional<qint32> activeWindow;
    // How many activations of a window the file holds: one more once the
    // browser writes that a window was activated again.
    quint64 activations = 0;

    friend bool operator==(const ChromiumSession &, const ChromiumSession &) = default;
};

// How much of a session file a capture takes on. Past any of these the
// reading stops with ReadProblem::tooLarge, so that a hostile file can make
// it neither hold nor work without bound.
struct ChromiumSessionLimits {
    qint64 maxBytes = qint64(1) << 30;
    int maxWindows = 1000;
    int maxTabs = 20000;
    // The browser keeps 50 pages of history per tab.
    int maxNavigationsPerTab = 256;
    // The navigations kept at one time (addresses, titles and their own
    // room), in bytes.
    qint64 maxKeptBytes = 64 * 1024 * 1024;
    // The work of the replay: one per command and per 256 bytes of it, one
    // per navigation a command removes or moves. A file of millions of tiny
    // commands stops here within a second, well before its size limit.
    qint64 maxWork = 8'000'000;
};

struct ChromiumSessionReading {
    ChromiumSession session;
    ReadProblem problem = ReadProblem::none;

    friend bool operator==(const ChromiumSessionReading &, const ChromiumSessionReading &) = default;
};

// Replays the commands of a session file ("Sessions/Session_*") as they come
// from the device (one that ends only at its end, as a file), without holding
// the file. A last command cut off by a
// write in progress is left out. The problem is notUnderstood for another
// format (an encrypted file among them), noSession while the browser has not
// written a window with a page, unreadable when the device fails.
ChromiumSessionReading readChromiumSession(QIODevice &device, const ChromiumSessionLimits &limits = {});
ChromiumSessionReading readChromiumSession(QByteArrayView bytes, const ChromiumSessionLimits &limits = {});

} // namespace lantrove
