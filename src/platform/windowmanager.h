#pragma once

#include <QByteArray>

class QWidget;

namespace lantrove {

// Whether a window manager looks after the desktop's windows (and so can
// maximise and restore ours). True on platforms that are not X11.
bool windowManagerPresent();

// Brings a window to the front, shown again if it was minimised, and gives it
// the keyboard focus. On Wayland the compositor decides: the activation token
// of the user's request (empty: none) tells it that the user asked.
void bringToFront(QWidget &window, const QByteArray &activationToken = {});

} // namespace lantrove
