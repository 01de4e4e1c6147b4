#include "app/addressmenu.h"

#include "app/addresslistview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <optional>

namespace lantrove {

namespace {

class AddressMenu : public QObject {
public:
    AddressMenu(AddressListView *list, std::function<std::vector<AddressMenuEntry>()> entries)
        : QObject(list), list_(list), entries_(std::move(entries))
    {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            auto *request = static_cast<QContextMenuEvent *>(event);
            if (request->reason() == QContextMenuEvent::Mouse) {
                const QPoint at = list_->viewport()->mapFromGlobal(request->globalPos());
                const QModelIndex row = list_->indexAt(at);
                show(row.isValid() ? std::optional(list_->addresses().at(row.row())) : std::nullopt,
                     request->globalPos(), false);
            } else {
                showOnSelection();
            }
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched == list_) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
                showOnSelection();
                return true;
            }
            // The keypad's Delete is the same key.
            if (runKey(QKeySequence(key->key() | (key->modifiers() & ~Qt::KeypadModifier))))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // An entry's key, on the selected row, does what the entry does.
    bool runKey(const QKeySequence &pressed)
    {
        const std::vector<AddressMenuEntry> entries = entries_();
        for (const AddressMenuEntry &entry : entries) {
            if (entry.key.isEmpty() || entry.key != pressed)
                continue;
            const int selected = list_->itemIndex();
            if (!entry.available || (entry.needsAddress && selected < 0))
                return false;
            entry.act(selected >= 0 ? list_->selectedAddress() : QString());
            return true;
        }
        return false;
    }

    // From the keyboard the menu opens beside the selected row, scrolled into view.
    void showOnSelection()
    {
        const int selected = list_->itemIndex();
        QPoint at(4, 4);
        if (selected >= 0) {
            const QModelIndex row = list_->model()->index(selected, 0);
            list_->scrollTo(row);
            at = list_->visualRect(row).bottomLeft() + QPoint(8, 0);
        }
        show(selected >= 0 ? std::optional(list_->selectedAddress()) : std::nullopt,
             list_->viewport()->mapToGlobal(at), true);
    }

    // Fills a menu; the entry triggered is noted in chosen.
    static void fill(QMenu *menu, const std::vector<AddressMenuEntry> &entries, bool hasAddress,
                     const AddressMenuEntry *&chosen)
    {
        for (const AddressMenuEntry &entry : entries) {
            if (entry.text.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            const bool enabled = entry.available && (hasAddress || !entry.needsAddress);
            if (!entry.submenu.empty()) {
                QMenu *sub = menu->addMenu(entry.text);
                sub->setObjectName(entry.name);
                sub->menuAction()->setObjectName(entry.name);
                sub->setEnabled(enabled);
                fill(sub, entry.submenu, hasAddress, chosen);
                continue;
            }
            QAction *action = menu->addAction(entry.text);
            action->setObjectName(entry.name);
            action->setEnabled(enabled);
            if (!entry.key.isEmpty()) {
                // Shown beside the entry; the list itself takes the key.
                action->setShortcut(entry.key);
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            QObject::connect(action, &QAction::triggered, menu, [&chosen, &entry] { chosen = &entry; });
        }
    }

    void show(const std::optional<QString> &address, QPoint globalPos, bool fromKeyboard)
    {
        const std::vector<AddressMenuEntry> entries = entries_();
        QMenu menu(list_);
        menu.setObjectName(QStringLiteral("AddressMenu"));
        const AddressMenuEntry *chosen = nullptr;
        fill(&menu, entries, address.has_value(), chosen);
        if (fromKeyboard) {
            for (QAction *action : menu.actions()) {
                if (!action->isSeparator() && action->isEnabled()) {
                    menu.setActiveAction(action);
                    break;
                }
            }
        }
        QPointer<AddressListView> list = list_;
        menu.exec(globalPos);
        if (chosen && list)
            chosen->act(address.value_or(QString()));
    }

    AddressListView *list_;
    std::function<std::vector<AddressMenuEntry>()> entries_;
};

} // namespace

void giveAddressMenu(AddressListView *list, std::function<std::vector<AddressMenuEntry>()> entries)
{
    new AddressMenu(list, std::move(entries));
}

} // namespace lantrove
