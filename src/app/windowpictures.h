#pragma once

class QWidget;

namespace lantrove {

// Puts the drawn pictures, the program's icon and the special cursors on the
// window's controls.
void applyWindowPictures(QWidget &window);

} // namespace lantrove
