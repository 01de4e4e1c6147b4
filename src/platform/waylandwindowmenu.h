#pragma once

#include <QPoint>

class QWidget;

namespace lantrove {

// Asks a Wayland desktop to open its menu for the window (move, always on
// top, close...), at a point of the window, for the input that was just
// pressed: what a right-click on a title bar opens. False on other
// platforms, or where the toolkit does not tell what is needed.
bool showDesktopWindowMenu(QWidget &window, QPoint at);

} // namespace lantrove
