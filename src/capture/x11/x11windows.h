#pragma once

#include "capture/desktopwindows.h"

namespace lantrove {

// The browser windows of an X11 desktop, in the window manager's stacking
// order, which every client may read. Not on a Wayland desktop, whose X
// server (XWayland) shows only some of its windows.
class X11Windows : public DesktopWindows {
public:
    std::optional<std::vector<DesktopWindow>> windows() override;
    void activate(quint32 key) override;
};

} // namespace lantrove
