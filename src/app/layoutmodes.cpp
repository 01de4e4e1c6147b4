/*
 * Applies the layout table to a window: each entry sets one edge of a control found by name, and a
 * name not found is skipped.
 */
#include "app/layoutmodes.h"

#include <QWidget>

namespace lantrove {

void setEdge(QWidget &control, Edge edge, int value)
{
    QRect geometry = control.geometry();
    switch (edge) {
    case Edge::Left:
        // moveLeft() and moveTop() keep the size; setLeft() would change the width too.
        geometry.moveLeft(value);
        break;
    case Edge::Top:
        geometry.moveTop(value);
        break;
    case Edge::Width:
        geometry.setWidth(value);
        break;
    case Edge::Height:
        geometry.setHeight(value);
        break;
    }
    control.setGeometry(geometry);
}

void applyLayout(QWidget &window, Layout layout)
{
    for (const LayoutValue &value : kLayoutValues) {
        if (auto *control = window.findChild<QWidget *>(QLatin1StringView(value.control)))
            setEdge(*control, value.edge, layout == Layout::Full ? value.full : value.normal);
    }
}

} // namespace lantrove
