#pragma once

// Chooses in a popup menu as a user does with the mouse, once it shows: the
// menu's modal loop holds the test meanwhile.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

namespace lantrove::testing {

struct MenuSeen {
    bool shown = false;
    std::map<QString, bool> enabled; // action object name -> enabled
};

// Runs open() (which makes the menu show) and clicks the action of that
// object name in it; an empty name closes the menu with Escape.
inline MenuSeen chooseInMenu(const std::function<void()> &open, const QString &actionName)
{
    MenuSeen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                seen.enabled[action->objectName()] = action->isEnabled();
            if (!actionName.isEmpty() && action->objectName() == actionName)
                chosen = action;
        }
        if (chosen && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start(20);
    open();
    poll.stop();
    return seen;
}

} // namespace lantrove::testing
