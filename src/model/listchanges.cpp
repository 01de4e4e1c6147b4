#include "model/listchanges.h"

#include <QSet>

namespace lantrove {

namespace {

// Back at its index when the list still has it and, sorted, when the index
// is its alphabetical place; else where the list would add it now.
int putIn(AddressList &list, int index, const QString &address)
{
    if (index >= 0 && index <= list.count() && list.fitsAt(index, address)) {
        list.insert(index, address);
        return index;
    }
    return list.add(address);
}

// The occurrence nearest to the index: changes made since without the
// history (a capture, a drop from another program) may have moved it.
int takeOut(AddressList &list, int index, const QString &address)
{
    const QStringList &items = list.items();
    for (int distance = 0; distance <= items.size(); ++distance) {
        for (const int at : {index - distance, index + distance}) {
            if (at >= 0 && at < items.size() && items[at] == address) {
                list.removeAt(at);
                return at;
            }
        }
    }
    return -1;
}

// From one whole list to another, keeping what was added at the end since.
void replace(AddressList &list, const QStringList &from, const QStringList &to)
{
    const QStringList &now = list.items();
    const bool extended = now.size() >= from.size() && std::equal(from.cbegin(), from.cend(), now.cbegin());
    list.assign(extended ? to + now.mid(from.size()) : to);
}

} // namespace

ListChange addRecorded(AddressList &list, int number, const QString &address)
{
    ListChange change;
    change.list = number;
    change.address = address;
    change.index = list.add(address);
    return change;
}

ListChange removeRecorded(AddressList &list, int number, int index)
{
    ListChange change;
    change.kind = ListChange::Kind::removed;
    change.list = number;
    change.index = index;
    change.address = list.at(index);
    list.removeAt(index);
    return change;
}

ListChange replaceRecorded(AddressList &list, int number, const std::function<void()> &change)
{
    ListChange made;
    made.kind = ListChange::Kind::replaced;
    made.list = number;
    made.before = list.items();
    change();
    made.after = list.items();
    return made;
}

std::optional<AddressPlace> applyStep(const UndoStep &step, bool forward, const ListsByNumber &lists)
{
    std::optional<AddressPlace> shown;
    const auto apply = [&](const ListChange &change) {
        AddressList &list = lists(change.list);
        const bool putting = (change.kind == ListChange::Kind::inserted) == forward;
        switch (change.kind) {
        case ListChange::Kind::inserted:
        case ListChange::Kind::removed:
            if (putting)
                shown = AddressPlace{change.list, putIn(list, change.index, change.address)};
            else if (takeOut(list, change.index, change.address) >= 0 && !shown)
                shown = AddressPlace{change.list, -1};
            break;
        case ListChange::Kind::replaced:
            if (forward)
                replace(list, change.before, change.after);
            else
                replace(list, change.after, change.before);
            if (!shown)
                shown = AddressPlace{change.list, -1};
            break;
        }
    };
    if (forward) {
        for (const ListChange &change : step.changes)
            apply(change);
    } else {
        for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
            apply(*change);
    }
    return shown;
}

QStringList addressesTakenOut(const UndoStep &step, bool forward)
{
    QSet<QString> seen;
    QStringList out;
    const auto takenOut = [&](const QString &address) {
        if (!seen.contains(address)) {
            seen.insert(address);
            out.append(address);
        }
    };
    for (const ListChange &change : step.changes) {
        switch (change.kind) {
        case ListChange::Kind::inserted:
        case ListChange::Kind::removed:
            if ((change.kind == ListChange::Kind::removed) == forward)
                takenOut(change.address);
            break;
        case ListChange::Kind::replaced: {
            const QStringList &from = forward ? change.before : change.after;
            const QStringList &to = forward ? change.after : change.before;
            if (from.isEmpty())
                break;
            const QSet<QString> kept(to.cbegin(), to.cend());
            for (const QString &address : from) {
                if (!kept.contains(address))
                    takenOut(address);
            }
            break;
        }
        }
    }
    return out;
}

void applyNames(const UndoStep &step, bool forward, AddressNames &names)
{
    const auto apply = [&](const NameChange &change) {
        const QString &name = forward ? change.after : change.before;
        if (change.withLastCopy && name.isEmpty())
            return;
        names.set(change.address, name);
    };
    if (forward) {
        for (const NameChange &change : step.names)
            apply(change);
    } else {
        for (auto change = step.names.rbegin(); change != step.names.rend(); ++change)
            apply(*change);
    }
}

} // namespace lantrove
