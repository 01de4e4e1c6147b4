#include "app/mainwindow.h"

#include "app/helptexts.h"
#include "app/layoutmodes.h"
#include "platform/windowmanager.h"
#include "ui_mainwindow.h"

#include <QMouseEvent>
#include <QWindowStateChangeEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QTimer>

namespace lantrove {

namespace {

// Runs an action on a double-click of a control that has no such signal.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject *parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

void TForm1::wireLayoutAndHelp()
{
    maximiseWait_ = new QTimer(this);
    maximiseWait_->setSingleShot(true);
    connect(maximiseWait_, &QTimer::timeout, this, [this] { followWindow(); });
    on(ui_->BtnTailleFiche, &QToolButton::clicked, [this] { BtnTailleFicheClick(); });
    on(ui_->PageControl1, &QTabWidget::currentChanged, [this](int index) {
        if (ui_->PageControl1->widget(index) == ui_->TabSheet4)
            TabSheet4Enter();
    });
    on(ui_->BtnAide, &QToolButton::clicked, [this] { BtnAideClick(); });
    for (int beacon = 1; beacon <= 5; ++beacon) {
        QWidget *control = findChild<QWidget *>(QString::fromLatin1(kBeaconMessages[beacon - 1].trigger));
        control->installEventFilter(new DoubleClickFilter(control, [this, beacon] {
            runGuarded(dialogs_, [&] { borneDblClick(beacon); });
        }));
    }
}

// How long a window manager or compositor may take to maximise the window
// before the request is taken as refused.
constexpr int kMaximiseAnswerMs = 3000;

constexpr Qt::WindowStates kSizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The full layout shows only once the window really is maximised: a tiling
// compositor ignores the request, and XWayland may call a window maximised
// that is not. Without a window manager the window takes the screen's work
// area itself.
void TForm1::BtnTailleFicheClick()
{
    // The layout shown decides, not the state: a state that the desktop
    // set without the size (a maximise it refused, or is still making) is
    // asked anew.
    if (!fullLayout_ && !(windowState() & Qt::WindowMinimized)) {
        setWindowState(windowState() & ~kSizeStates);
        maximiseRefused_ = false;
        waitForMaximised(true);
        setWindowState(windowState() | Qt::WindowMaximized);
        if (isVisible() && !windowManagerPresent()) {
            maximisedByHand_ = true;
            setGeometry(screen()->availableGeometry());
        }
        followWindow();
    } else {
        maximiseWait_->stop();
        maximiseAsked_ = false;
        maximisedByHand_ = false;
        setWindowState(windowState() & ~kSizeStates);
        showNormalWindow();
    }
}

// A window of fixed size cannot be maximised by a window manager: the size
// constraint is lifted while the answer is awaited, and set again with the
// normal window.
void TForm1::waitForMaximised(bool asked)
{
    if (!fullLayout_ && !maximiseWait_->isActive())
        normalGeometry_ = geometry();
    maximiseAsked_ = maximiseAsked_ || asked;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    maximiseWait_->start(kMaximiseAnswerMs);
}

// The layout follows what the window is, whoever changed it: the layout
// button, the title bar, the window manager's keys. A window manager tells
// the new state before the new size: while the answer is awaited, a state
// without its size is not yet a refusal.
void TForm1::followWindow()
{
    if (!maximiseWait_ || followingWindow_ || (windowState() & Qt::WindowMinimized))
        return;
    const QScopedValueRollback following(followingWindow_, true);
    const bool said = maximisedState();
    if (!said) {
        maximiseRefused_ = false;
        if (!maximiseWait_->isActive())
            maximiseAsked_ = false;
    }
    if (said && reallyMaximised()) {
        maximiseWait_->stop();
        showFullLayout();
        return;
    }
    if (said && !fullLayout_ && !maximiseWait_->isActive() && !maximiseRefused_) {
        waitForMaximised(false);
        return;
    }
    if (said && maximiseWait_->isActive())
        return;
    // Not maximised, or not made so in time: the normal window, and a state
    // that says so when the program asked for another.
    maximiseWait_->stop();
    maximisedByHand_ = false;
    if (said) {
        maximiseRefused_ = true;
        if (maximiseAsked_)
            setWindowState(windowState() & ~kSizeStates);
    }
    maximiseAsked_ = false;
    showNormalWindow();
}

void TForm1::showFullLayout()
{
    if (fullLayout_)
        return;
    fullLayout_ = true;
    applyLayout(*this, Layout::Full);
}

// The window goes back to its size, and where the normal layout stood,
// whatever size and place the window manager restores.
void TForm1::showNormalWindow()
{
    const bool resizable = maximumSize() != designedSize() || minimumSize() != designedSize();
    setFixedSize(designedSize());
    if (resizable && normalGeometry_)
        setGeometry(*normalGeometry_);
    if (!fullLayout_)
        return;
    fullLayout_ = false;
    applyLayout(*this, Layout::Normal);
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || followingWindow_ ||
        (windowState() & Qt::WindowMinimized))
        return;
    // The native window is replaced when the built-in browser is first made,
    // and the new one starts in the normal state, a change from nothing: it
    // is maximised again.
    if (!(static_cast<QWindowStateChangeEvent *>(event)->oldState() & kSizeStates) && fullLayout_ &&
        !maximisedState()) {
        waitForMaximised(true);
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    followWindow();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (contents_)
        contents_->setGeometry(0, titleBarHeight_, width(), height() - titleBarHeight_);
    followWindow();
}

// Without a window manager nobody keeps the maximised state: the window
// remembers that it took the work area itself. Full screen counts as
// maximised: it is the full layout that fits it.
bool TForm1::maximisedState() const
{
    return (windowState() & kSizeStates) || maximisedByHand_;
}

// From the size the window manager gave, frame included, against the
// screen's work area. A hidden window is shown as it was asked to be.
bool TForm1::reallyMaximised() const
{
    if (!isVisible() || !screen())
        return true;
    const QSize window = frameGeometry().size();
    const QSize area = screen()->availableGeometry().size();
    return fillsArea(window.width(), window.height(), area.width(), area.height());
}

void TForm1::TabSheet4Enter()
{
    if (!fullLayout_)
        return;
    const auto [left, top, width, height] = kFullBrowserGeometry;
    ui_->WebBrowser1->setGeometry(left, top, width, height);
}

void TForm1::BtnAideClick()
{
    dialogs_.showMessagePos(helpText(kHelpButtonMessage), kHelpButtonMessage.position);
}

void TForm1::borneDblClick(int beacon)
{
    const HelpMessage &message = kBeaconMessages[beacon - 1];
    dialogs_.showMessagePos(helpText(message), message.position);
}

} // namespace lantrove
