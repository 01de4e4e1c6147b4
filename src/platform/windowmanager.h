#pragma once

namespace lantrove {

// Whether a window manager looks after the desktop's windows (and so can
// maximise and restore ours). True on platforms that are not X11.
bool windowManagerPresent();

} // namespace lantrove
