#pragma once

#include "capture/linux/browserfamily.h"
#include "capture/linux/browserwindow.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace lantrove {

// A window as a Wayland compositor lists it to a task bar: native windows
// and XWayland ones alike.
struct CompositorWindow {
    quint32 key = 0;
    QString appId; // the X class for an XWayland window
    QString title;
    // The order of its last activation since the list was first read: the
    // higher the later; 0 when it was not activated since.
    quint64 activatedOrder = 0;
    // What KWin tells and a task bar's list does not: the window's process
    // and, under XWayland, its X window id. 0 when not known.
    qint64 pid = 0;
    quint32 x11Id = 0;

    friend bool operator==(const CompositorWindow &, const CompositorWindow &) = default;
};

// Whether a window's states, as the compositor sends them (32-bit values in
// the machine's byte order), hold "activated".
bool statesHoldActivated(const QByteArray &states);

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
    CompositorWindow window;
    BrowserFamily family = BrowserFamily::chromium;
    // The X window it is when it runs under XWayland; none for a native one.
    std::optional<BrowserWindow> x11Window;
};

// Among the compositor's windows, the browser window activated last, or the
// only browser window; under XWayland, the X window the compositor names, or
// else the one of the browsers' X windows (topmost first) with its family
// and title. Without one activated
// since, native windows of one family are left to that browser's files.
WindowUsedLast browserWindowUsedLast(const std::vector<CompositorWindow> &windows,
                                     const std::vector<BrowserWindow> &x11Windows);

} // namespace lantrove
