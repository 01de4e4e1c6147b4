#include "app/captionabovebutton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace lantrove {

namespace {

constexpr int kGap = 2;

} // namespace

QSize CaptionAboveButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return {qMax(text.width(), iconSize().width()) + 8, text.height() + kGap + iconSize().height() + 8};
}

void CaptionAboveButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame alone, then the caption and the picture in our own order.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const int shift = isDown() ? 1 : 0;
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int contentHeight = textSize.height() + kGap + iconSize().height();
    const int top = (height() - contentHeight) / 2 + shift;
    const QRect textRect(shift, top, width(), textSize.height());
    painter.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                         isEnabled(), text(), QPalette::ButtonText);
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(),
                                          isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect pictureRect((width() - iconSize().width()) / 2 + shift,
                            top + textSize.height() + kGap, iconSize().width(), iconSize().height());
    painter.drawPixmap(pictureRect, picture);
}

} // namespace lantrove
