#pragma once

#include "capture/desktopwindows.h"
#include "capture/x11/windowchanges.h"

#include <memory>

namespace lantrove {

// The browser windows of an X11 desktop, in the window manager's stacking
// order, which every client may read. Not on a Wayland desktop, whose X
// server (XWayland) shows only some of its windows.
class X11Windows : public DesktopWindows {
public:
    X11Windows();
    ~X11Windows() override;

    std::optional<std::vector<DesktopWindow>> windows() override;
    void activate(quint32 key) override;

private:
    // Watched from the start, off Wayland.
    std::unique_ptr<X11WindowChanges> changes_;
};

} // namespace lantrove
