#include "platform/tooltipfilter.h"

#include "platform/displaytext.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace lantrove {

bool TooltipFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const QString text = widget->toolTip();
    if (text.isEmpty())
        return QObject::eventFilter(watched, event);
    const QString shown = tooltipDisplayText(text);
    if (shown == text)
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), shown, widget, {}, widget->toolTipDuration());
    return true;
}

} // namespace lantrove
