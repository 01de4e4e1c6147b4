#pragma once

#include <QString>
#include <span>

class QWidget;

namespace lantrove {

// A drawn picture and the control that shows it.
struct WindowPicture {
    const char *control;
    const char *file; // in resources/pictures, without ".svg"
};

std::span<const WindowPicture> windowPictures();

// The resource path of a picture file.
QString pictureResource(const char *file);

// Puts the drawn pictures, the program's icon and the special cursors on the
// window's controls.
void applyWindowPictures(QWidget &window);

} // namespace lantrove
