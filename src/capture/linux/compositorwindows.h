#pragma once

#include "capture/linux/windowusedlast.h"

#include <memory>
#include <vector>

namespace lantrove {

// The windows of a Wayland compositor that lists them to task bars (the
// foreign toplevel protocol of wlroots-based compositors), watched from the
// start so that the order in which the user activated them is known. Not
// available elsewhere, nor without Wayland.
class CompositorWindows {
public:
    // Connects to the compositor of $WAYLAND_DISPLAY and reads its list.
    CompositorWindows();
    ~CompositorWindows();
    CompositorWindows(const CompositorWindows &) = delete;
    CompositorWindows &operator=(const CompositorWindows &) = delete;

    bool available() const;
    // The windows as last read; from any thread.
    std::vector<CompositorWindow> windows() const;
    // Reads what the compositor has sent since: from the thread that made
    // this object, as the changes that arrive are read there too.
    void update();
    // Asks the compositor to activate the window: from the thread that made
    // this object.
    void activate(quint32 key);

    struct Connection;

private:
    std::unique_ptr<Connection> connection_;
};

} // namespace lantrove
