#pragma once

#include "capture/desktopwindows.h"

#include <memory>
#include <vector>

namespace lantrove {

// The windows of a Wayland compositor that lists them to task bars (the
// foreign toplevel protocol of wlroots-based compositors), watched from the
// start so that the order in which the user activated them is known. Not
// available elsewhere, nor without Wayland.
class WlrootsWindows : public DesktopWindows {
public:
    // Connects to the compositor of $WAYLAND_DISPLAY and reads its list.
    WlrootsWindows();
    ~WlrootsWindows();
    WlrootsWindows(const WlrootsWindows &) = delete;
    WlrootsWindows &operator=(const WlrootsWindows &) = delete;

    bool available() const;
    // The windows as last read; from any thread.
    std::optional<std::vector<DesktopWindow>> windows() override;
    // Reads what the compositor has sent since: from the thread that made
    // this object, as the changes that arrive are read there too.
    void update() override;
    // Asks the compositor to activate the window: from the thread that made
    // this object.
    void activate(quint32 key) override;

    struct Connection;

private:
    std::unique_ptr<Connection> connection_;
};

} // namespace lantrove
