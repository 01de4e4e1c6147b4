#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

namespace lantrove {

class AddressListView;

// One line of an address list's menu: its text with its shortcut letter
// after "&" (empty for a separator), the object name tests find it by, and
// what it does with the address the menu was opened on (empty when none). An
// entry that needs an address is greyed without one, as is one not
// available. An entry with a submenu opens it instead of acting; a key shown
// beside the entry does the same on the list.
struct AddressMenuEntry {
    QString text;
    QString name;
    bool needsAddress = true;
    std::function<void(const QString &address)> act;
    std::vector<AddressMenuEntry> submenu = {};
    QKeySequence key = {};
    bool available = true;
};

// Gives a list its menu, made anew each time it opens (captions and the
// undo history change): the right mouse button on a row (which selects it),
// the Menu key and Shift+F10 (on the selected row, with the first entry
// chosen so that Enter acts at once). The entry chosen runs once the menu
// has closed.
void giveAddressMenu(AddressListView *list, std::function<std::vector<AddressMenuEntry>()> entries);

} // namespace lantrove
