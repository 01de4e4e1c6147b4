#pragma once

#include <QString>
#include <functional>

class QMimeData;
class QWidget;

namespace lantrove {

// Drags carry the source control's object name, so that a drop knows where
// the address comes from (and a test can send a drop without a mouse).
inline constexpr const char *kDragSourceMimeType = "application/x-lantrove-drag-source";

enum class DragStart {
    AfterMove, // a press selects, the drag begins once the mouse moved 5 pixels
    OnPress,   // the press itself starts the drag
};

inline constexpr int kDragThreshold = 5;

// Makes a control start drags of itself with the mouse.
void makeDragSource(QWidget *control, DragStart start);

// Makes a control a drop target: accept says whether a drag from the named
// source may be dropped (the pointer shows it), drop handles the drop.
void makeDropTarget(QWidget *control, std::function<bool(const QString &source)> accept,
                    std::function<void(const QString &source)> drop);

// The source named by a drag's data, or an empty text when it is not ours.
QString dragSourceName(const QMimeData *data);

} // namespace lantrove
