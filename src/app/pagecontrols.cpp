/*
 * Takes page turning away from the user of a tab widget while code can still change pages. One
 * function closes off a single page; the other hides the tab bar and sets one event filter on both
 * the widget and its bar, to swallow Ctrl combinations and wheel turns before either handles them.
 */
#include "app/pagecontrols.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace lantrove {

namespace {

// Only Ctrl is required, so Ctrl+Shift+Tab, which Qt reports as Backtab, is caught too.
bool turnsPages(const QKeyEvent &key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Sees the keys and wheel turns that reach the page control, from itself or
// from a control on its page that left them unused.
class PageTurnBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (turnsPages(*static_cast<QKeyEvent *>(event))) {
                // An ignored key would still travel on to the parent widget.
                event->accept();
                return true;
            }
            break;
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void hidePage(QTabWidget &pages, QWidget *page)
{
    const int index = pages.indexOf(page);
    pages.setTabVisible(index, false);
    pages.setTabEnabled(index, false);
}

void keepPagesForTheProgram(QTabWidget &pages)
{
    pages.tabBar()->hide();
    auto *blocker = new PageTurnBlocker(&pages);
    pages.installEventFilter(blocker);
    pages.tabBar()->installEventFilter(blocker);
}

} // namespace lantrove
