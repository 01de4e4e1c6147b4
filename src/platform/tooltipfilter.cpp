#include "platform/tooltipfilter.h"

#include "platform/displaytext.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace lantrove {

QString plainTooltip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

bool TooltipFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const QString text = widget->toolTip();
    if (text.isEmpty())
        return QObject::eventFilter(watched, event);
    const QString shown = plainTooltip(tooltipDisplayText(text));
    if (shown == text)
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), shown, widget, {}, widget->toolTipDuration());
    return true;
}

} // namespace lantrove
