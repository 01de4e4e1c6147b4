#include "model/addresslist.h"

#include "platform/error.h"

namespace lantrove {

AddressList::AddressList(QObject *parent) : QAbstractListModel(parent) {}

const QString &AddressList::at(int index) const
{
    if (index < 0 || index >= count())
        throw Error::listIndexOutOfBounds(index);
    return items_[index];
}

void AddressList::add(const QString &address)
{
    insert(count(), address);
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
    items_.append(items);
    endInsertRows();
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
        return items_[index.row()];
    return {};
}

} // namespace lantrove
