#pragma once

class QWidget;

namespace lantrove {

// Whether a window manager looks after the desktop's windows (and so can
// maximise and restore ours). True on platforms that are not X11.
bool windowManagerPresent();

// Brings a window to the front, shown again if it was minimised, and gives it
// the keyboard focus.
void bringToFront(QWidget &window);

} // namespace lantrove
