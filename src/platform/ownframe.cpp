#include "platform/ownframe.h"

#include "platform/waylandwindowmenu.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWindow>

namespace lantrove {

namespace {

// Watches the window's exposes: the toolkit's frame may come with the first
// one, or with the desktop's answer on the frame soon after (a desktop that
// can draw frames may leave them to the window). The native window may be
// replaced: the new one is watched.
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget &window, std::function<void(int)> makeRoom)
        : QObject(&window), window_(window), makeRoom_(std::move(makeRoom))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) &&
            window_.windowHandle() && window_.windowHandle() != watchedHandle_) {
            if (watchedHandle_)
                watchedHandle_->removeEventFilter(this);
            watchedHandle_ = window_.windowHandle();
            watchedHandle_->installEventFilter(this);
        } else if (watched == watchedHandle_ && event->type() == QEvent::Expose &&
                   toolkitDrawsFrame(QGuiApplication::platformName(), watchedHandle_->frameMargins())) {
            watchedHandle_->removeEventFilter(this);
            window_.removeEventFilter(this);
            drawOwnFrame(window_, makeRoom_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &window_;
    std::function<void(int)> makeRoom_;
    QPointer<QWindow> watchedHandle_;
};

// Drawn, not a character: no font is needed for it.
QIcon crossIcon(const QColor &colour)
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6));
    painter.drawLine(QPointF(1.5, 1.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 1.5), QPointF(1.5, 10.5));
    return QIcon(picture);
}

} // namespace

bool toolkitDrawsFrame(QStringView platform, QMargins platformFrame)
{
    return platform == QLatin1StringView("wayland") && !platformFrame.isNull();
}

TitleBar::TitleBar(QWidget &window) : QWidget(&window)
{
    setObjectName(QStringLiteral("titleBar"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    setPalette(colours);
    auto *closeBox = new QToolButton(this);
    closeBox->setObjectName(QStringLiteral("closeBox"));
    closeBox->setIcon(crossIcon(palette().color(QPalette::ButtonText)));
    closeBox->setToolTip(QStringLiteral("Fermer"));
    closeBox->setAutoRaise(true);
    closeBox->setFocusPolicy(Qt::NoFocus);
    closeBox->setFixedSize(kHeight - 4, kHeight - 4);
    connect(closeBox, &QToolButton::clicked, &window, &QWidget::close);
    window.installEventFilter(this);
    setGeometry(0, 0, window.width(), kHeight);
}

// Follows the window's width and title, and stays above its contents.
bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded) {
            setGeometry(0, 0, parentWidget()->width(), kHeight);
            raise();
        } else if (event->type() == QEvent::WindowTitleChange) {
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    auto *closeBox = findChild<QToolButton *>(QStringLiteral("closeBox"));
    closeBox->move(width() - closeBox->width() - 2, 2);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect text = rect().adjusted(closeBox->width() + 4, 0, -closeBox->width() - 4, 0);
    painter.drawText(text, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

// No double-click: there is nothing to maximise. The right button opens the
// desktop's menu for the window, as on the desktop's own title bars.
void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    else if (event->button() == Qt::RightButton)
        showDesktopWindowMenu(*window(), mapTo(window(), event->position().toPoint()));
    QWidget::mousePressEvent(event);
}

void drawOwnFrameWhereToolkitWould(QWidget &window, std::function<void(int)> makeRoom)
{
    new FrameWatcher(window, std::move(makeRoom));
}

void drawOwnFrame(QWidget &window, const std::function<void(int)> &makeRoom)
{
    if (window.findChild<TitleBar *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The widget keeps the flag, so that a native window made anew for it
    // (the web engine replaces the main window's) has no toolkit frame
    // either; the shown one is told at once, without being hidden.
    window.overrideWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
    if (QWindow *handle = window.windowHandle())
        handle->setFlags(window.windowFlags());
    if (makeRoom) {
        makeRoom(TitleBar::kHeight);
    } else {
        QMargins margins = window.contentsMargins();
        margins.setTop(margins.top() + TitleBar::kHeight);
        window.setContentsMargins(margins);
    }
    auto *bar = new TitleBar(window);
    bar->show();
    bar->raise();
}

} // namespace lantrove
