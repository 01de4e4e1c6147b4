#include "app/colorswatch.h"

#include "platform/systemcolors.h"

#include <QMouseEvent>

namespace lantrove {

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent), value_(kButtonFaceColorValue)
{
    setAutoFillBackground(true);
    setColorValue(value_);
}

void ColorSwatch::setColorValue(qint32 value)
{
    value_ = value;
    QPalette shown = palette();
    shown.setColor(QPalette::Window, colorFromValue(value));
    setPalette(shown);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace lantrove
