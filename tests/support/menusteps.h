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
    std::map<QString, QString> texts;  // action object name -> text
    QStringList names;                 // the actions' object names, in order
    QString active;                    // the entry chosen when the menu showed
};

// Runs open() (which makes the menu show) and clicks the action of that
// object name in it; an empty name closes the menus with Escape. A path of
// names goes through submenus: what is seen is the last menu's.
inline MenuSeen chooseInMenu(const std::function<void()> &open, const QStringList &path)
{
    MenuSeen seen;
    QTimer poll;
    QMenu *last = nullptr;
    qsizetype step = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu == last || step > path.size())
            return;
        last = menu;
        seen = {};
        seen.shown = true;
        seen.active = menu->activeAction() ? menu->activeAction()->objectName() : QString();
        const QString actionName = step < path.size() ? path[step] : QString();
        ++step;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator()) {
                seen.enabled[action->objectName()] = action->isEnabled();
                seen.texts[action->objectName()] = action->text();
                seen.names << action->objectName();
            }
            if (!actionName.isEmpty() && action->objectName() == actionName)
                chosen = action;
        }
        if (chosen && chosen->isEnabled() && chosen->menu() && step < path.size()) {
            menu->setActiveAction(chosen);
            return;
        }
        poll.stop();
        if (chosen && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else // Escape, up to the top menu
            while (QWidget *open = QApplication::activePopupWidget())
                QTest::keyClick(open, Qt::Key_Escape);
    });
    poll.start(20);
    open();
    poll.stop();
    return seen;
}

inline MenuSeen chooseInMenu(const std::function<void()> &open, const QString &actionName)
{
    return chooseInMenu(open, actionName.isEmpty() ? QStringList() : QStringList{actionName});
}

} // namespace lantrove::testing
