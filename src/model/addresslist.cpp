#include "model/addresslist.h"

#include "platform/displaytext.h"
#include "platform/error.h"

#include <algorithm>

namespace lantrove {

// Alphabetical order as a French reader expects it, letter case aside.
AddressList::AddressList(QObject *parent)
    : QAbstractListModel(parent), collator_(QLocale(QLocale::French, QLocale::France))
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

const QString &AddressList::at(int index) const
{
    if (index < 0 || index >= count())
        throw Error::listIndexOutOfBounds(index);
    return items_[index];
}

int AddressList::add(const QString &address)
{
    const int index = sorted_ ? int(std::upper_bound(items_.cbegin(), items_.cend(), address, alphabetical()) -
                                    items_.cbegin())
                              : count();
    insert(index, address);
    return index;
}

bool AddressList::fitsAt(int index, const QString &address) const
{
    const auto before = alphabetical();
    return !sorted_ || ((index == 0 || !before(address, items_[index - 1])) &&
                        (index == count() || !before(items_[index], address)));
}

void AddressList::insert(int index, const QString &address)
{
    if (index < 0 || index > count())
        throw Error::listIndexOutOfBounds(index);
    beginInsertRows({}, index, index);
    items_.insert(index, address);
    endInsertRows();
}

void AddressList::removeAt(int index)
{
    if (index < 0 || index >= count())
        throw Error::listIndexOutOfBounds(index);
    beginRemoveRows({}, index, index);
    items_.removeAt(index);
    endRemoveRows();
}

void AddressList::clear()
{
    beginResetModel();
    items_.clear();
    endResetModel();
}

void AddressList::assign(const QStringList &items)
{
    beginResetModel();
    items_ = items;
    endResetModel();
}

void AddressList::appendAll(const QStringList &items)
{
    if (items.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(items.size()) - 1);
    // An empty list shares the items: loading a file copies no address.
    if (items_.isEmpty())
        items_ = items;
    else
        items_.append(items);
    endInsertRows();
}

void AddressList::setSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    sorted_ = sorted;
    if (!sorted)
        return;
    // The persistent indexes (the selection) are left at their row numbers.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::stable_sort(items_.begin(), items_.end(), alphabetical());
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int AddressList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant AddressList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return leftWhole(items_[index.row()], kMaxShownLength);
    return {};
}

} // namespace lantrove
