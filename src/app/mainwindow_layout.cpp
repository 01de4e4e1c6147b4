#include "app/mainwindow.h"

#include "app/helptexts.h"
#include "app/layoutmodes.h"
#include "platform/windowmanager.h"
#include "ui_mainwindow.h"

#include <QMouseEvent>
#include <QScreen>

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

// A window of fixed size cannot be maximised by a window manager: the size
// constraint is lifted for the full layout and set again for the normal one.
// Without a window manager the window takes the screen's work area itself.
void TForm1::BtnTailleFicheClick()
{
    if (!maximised() && !(windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen))) {
        normalGeometry_ = geometry();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        if (isVisible() && !windowManagerPresent()) {
            setGeometry(screen()->availableGeometry());
            maximisedByHand_ = true;
        }
        applyLayout(*this, Layout::Full);
    } else {
        maximisedByHand_ = false;
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setFixedSize(kDesignedSize);
        if (normalGeometry_)
            setGeometry(*normalGeometry_);
        applyLayout(*this, Layout::Normal);
    }
}

// Without a window manager nobody keeps the maximised state: the window
// remembers that it took the work area itself.
bool TForm1::maximised() const
{
    return (windowState() & Qt::WindowMaximized) || maximisedByHand_;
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
