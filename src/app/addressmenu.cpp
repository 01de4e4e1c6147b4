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
    AddressMenu(AddressListView *list, std::vector<AddressMenuEntry> entries)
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
                     request->globalPos());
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
        }
        return QObject::eventFilter(watched, event);
    }

private:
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
             list_->viewport()->mapToGlobal(at));
    }

    void show(const std::optional<QString> &address, QPoint globalPos)
    {
        QMenu menu(list_);
        menu.setObjectName(QStringLiteral("AddressMenu"));
        const AddressMenuEntry *chosen = nullptr;
        for (const AddressMenuEntry &entry : entries_) {
            if (entry.text.isEmpty()) {
                menu.addSeparator();
                continue;
            }
            QAction *action = menu.addAction(entry.text);
            action->setObjectName(entry.name);
            action->setEnabled(address || !entry.needsAddress);
            QObject::connect(action, &QAction::triggered, &menu, [&chosen, &entry] { chosen = &entry; });
        }
        QPointer<AddressListView> list = list_;
        menu.exec(globalPos);
        if (chosen && list)
            chosen->act(address.value_or(QString()));
    }

    AddressListView *list_;
    std::vector<AddressMenuEntry> entries_;
};

} // namespace

void giveAddressMenu(AddressListView *list, std::vector<AddressMenuEntry> entries)
{
    new AddressMenu(list, std::move(entries));
}

} // namespace lantrove
