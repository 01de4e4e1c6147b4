#pragma once

#include "capture/linux/browserwindow.h"

#include <QtGlobal>
#include <vector>

namespace lantrove {

// Every browser window on the X server of $DISPLAY, topmost first in the
// window manager's stacking order (the one used last first), through a
// connection of its own; none without an X server.
std::vector<BrowserWindow> browserWindows();

// Asks the window manager to activate this window, and raises it.
void raiseX11Window(quint32 id);

} // namespace lantrove
