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

// The page that the process's window with this title shows (see
// accessiblePageOf), as the session's accessibility bus tells it, waited for
// up to `wait`: a browser exports its windows once the bus is enabled. A bus
// that is off is turned on for the read and off again at once; one that is
// on (a screen reader) is left as it is. None when there is no such bus or
// the process does not tell.
std::optional<ShownPage> accessibleShownPage(qint64 pid, const QString &windowTitle, std::chrono::milliseconds wait);

// The page of the window with this title, or of the only window when the
// title is unknown; none when the windows cannot tell.
std::optional<ShownPage> accessiblePageOf(const std::vector<AccessibleWindow> &windows, const QString &windowTitle);

} // namespace lantrove
