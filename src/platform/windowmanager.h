#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>

#include <optional>

class QWidget;

namespace lantrove {

// Whether a window manager looks after the desktop's windows (and so can
// maximise and restore ours). True on platforms that are not X11.
bool windowManagerPresent();

// Brings a window to the front, shown again if it was minimised, and gives it
// the keyboard focus. On Wayland the compositor decides: the activation token
// of the user's request (empty: none) tells it that the user asked.
void bringToFront(QWidget &window, const QByteArray &activationToken = {});

// The frame that the window manager puts around a window, in the window's own
// (scaled) pixels, asked of it before
// the window is first on screen when it does not tell it yet. Empty where no
// window manager tells it (within a second or two).
std::optional<QMargins> frameExtents(const QWidget &window);

// For a window's show event, when it is made but not yet on screen: moves it
// so that its outer corner, frame included, stands at a screen position, or
// its frame is centred on its screen. Done before the window manager maps it,
// the place is right at once, whatever the window manager's speed.
void placeFrameAt(QWidget &window, QPoint topLeft);
void centreFrameOnScreen(QWidget &window);

} // namespace lantrove
