#include "platform/tooltipfilter.h"

#include "platform/displaytext.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace lantrove {

namespace {

// A tooltip that Qt would take for rich text (an address such as
// "<b>x</b>") shows its characters as they are, on the same lines.
QString asShown(const QString &text)
{
    const QString shown = tooltipDisplayText(text);
    if (!Qt::mightBeRichText(shown))
        return shown;
    return QStringLiteral("<p style=\"white-space:pre\">") + shown.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

bool TooltipFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const QString text = widget->toolTip();
    if (text.isEmpty())
        return QObject::eventFilter(watched, event);
    const QString shown = asShown(text);
    if (shown == text)
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), shown, widget, {}, widget->toolTipDuration());
    return true;
}

} // namespace lantrove
