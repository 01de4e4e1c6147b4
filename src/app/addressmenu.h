#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace lantrove {

class AddressListView;

// One line of an address list's menu: its text (empty for a separator), the
// object name tests find it by, and what it does with the address the menu
// was opened on (empty when none). An entry that needs an address is greyed
// without one.
struct AddressMenuEntry {
    QString text;
    QString name;
    bool needsAddress = true;
    std::function<void(const QString &address)> act;
};

// Gives a list its menu: the right mouse button on a row (which selects it),
// the Menu key and Shift+F10 (on the selected row). The entry chosen runs once
// the menu has closed.
void giveAddressMenu(AddressListView *list, std::vector<AddressMenuEntry> entries);

} // namespace lantrove
