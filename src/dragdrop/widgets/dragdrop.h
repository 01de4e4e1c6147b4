#pragma once

#include "dragdrop/outsidedrop.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace lantrove {

// A drop is the program's own when its drag began on one of the program's
// drag sources in this very process: the handler then gets that control's
// object name and acts on the control itself. Every other drop (another
// program, another copy of this one, a link of the built-in browser's page)
// is an outside drop: only the addresses its data carries count.

enum class DragStart {
    AfterMove, // a press selects, the drag begins once the mouse moved 5 pixels
    OnPress,   // the press itself starts the drag
};

inline constexpr int kDragThreshold = 5;

// Makes a control start drags of itself with the mouse. text, when given,
// is what the drag gives other programs, as plain text, read when the drag
// begins; an empty text gives nothing.
void makeDragSource(QWidget *control, DragStart start, std::function<QString()> text = {});

// Makes a control take the program's own drops: accept says whether a drag
// from the named source may be dropped (the pointer shows it), drop handles
// the drop. The whole control takes drops, its inner parts included.
void makeDropTarget(QWidget *control, std::function<bool(const QString &source)> accept,
                    std::function<void(const QString &source)> drop);

// Makes a control take outside drops that carry addresses; drop gets them,
// never none, with the names the drop gives them. A control without it
// refuses outside drops.
void takeOutsideDrops(QWidget *control, std::function<void(const DroppedAddresses &drop)> drop);

// Qt names a drop's source only while its own drag runs. Tests that send
// drop events without a drag name the source here, nullptr for none.
void setDragSourceForTests(QObject *source);

} // namespace lantrove
