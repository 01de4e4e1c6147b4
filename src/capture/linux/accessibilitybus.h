#pragma once

#include "capture/shownpage.h"

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace lantrove {

// A browser window as the accessibility bus shows it: its title and the
// page its shown tab holds.
struct AccessibleWindow {
    QString title;
    ShownPage page;

    friend bool operator==(const AccessibleWindow &, const AccessibleWindow &) = default;
};

// What the bus told of a process's windows.
struct AccessibleReading {
    std::optional<ShownPage> page;
    // The windows with a page that the process showed there; -1 when it
    // told nothing (no bus, or no answer in time).
    int windows = -1;
};

// The page that the process's window with this title shows (see
// accessiblePageOf), as the session's accessibility bus tells it, waited for
// up to `wait`: a browser exports its windows once the bus is enabled. A bus
// that is off is turned on for the read and off again at once; one that is
// on (a screen reader, or held on by AccessibilityHold) is left as it is.
AccessibleReading accessibleShownPage(qint64 pid, const QString &windowTitle, std::chrono::milliseconds wait);

// The page of the window with this title, or of the only window when the
// title is unknown; none when the windows cannot tell.
std::optional<ShownPage> accessiblePageOf(const std::vector<AccessibleWindow> &windows, const QString &windowTitle);

} // namespace lantrove
