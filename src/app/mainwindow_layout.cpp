#include "app/mainwindow.h"

#include "app/helptexts.h"
#include "app/layoutmodes.h"
#include "platform/windowmanager.h"
#include "ui_mainwindow.h"

#include <QMouseEvent>
#include <QWindowStateChangeEvent>
#include <QScreen>
#include <QScopedValueRollback>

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

// Without a window manager the window takes the screen's work area itself.
void TForm1::BtnTailleFicheClick()
{
    const QScopedValueRollback switching(switchingLayout_, true);
    if (!maximised() && !(windowState() & Qt::WindowMinimized)) {
        showFullLayout();
        setWindowState(windowState() | Qt::WindowMaximized);
        if (isVisible() && !windowManagerPresent()) {
            setGeometry(screen()->availableGeometry());
            maximisedByHand_ = true;
        }
    } else {
        maximisedByHand_ = false;
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        showNormalLayout();
    }
}

// A window of fixed size cannot be maximised by a window manager: the size
// constraint is lifted for the full layout, and set again with the normal
// one, so that the window is never resized by hand. A window manager tells
// the new state before the new size: the geometry is still the normal one.
void TForm1::showFullLayout()
{
    if (fullLayout_)
        return;
    fullLayout_ = true;
    normalGeometry_ = geometry();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    applyLayout(*this, Layout::Full);
}

// The window goes back where the normal layout stood, whatever size and
// place the window manager restores.
void TForm1::showNormalLayout()
{
    if (!fullLayout_)
        return;
    fullLayout_ = false;
    setFixedSize(kDesignedSize);
    if (normalGeometry_)
        setGeometry(*normalGeometry_);
    applyLayout(*this, Layout::Normal);
}

// The window manager changes the window's state too (a double-click on the
// title bar, its window menu): the layout follows.
void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || switchingLayout_ ||
        (windowState() & Qt::WindowMinimized))
        return;
    // The native window is replaced when the built-in browser is first made,
    // and the new one starts in the normal state, a change from nothing: it
    // takes back the state of the layout.
    constexpr Qt::WindowStates kSizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(static_cast<QWindowStateChangeEvent *>(event)->oldState() & kSizeStates) &&
        fullLayout_ && !maximised()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (maximised())
        showFullLayout();
    else
        showNormalLayout();
}

// Without a window manager nobody keeps the maximised state: the window
// remembers that it took the work area itself. Full screen counts as
// maximised: it is the full layout that fits it.
bool TForm1::maximised() const
{
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || maximisedByHand_;
}

void TForm1::TabSheet4Enter()
{
    if (!maximised())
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
