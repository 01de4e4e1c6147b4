#include "model/addresslist.h"

#include "platform/displaytext.h"
#include "platform/error.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace lantrove {

AddressList::AddressList(QObject *parent) : QAbstractListModel(parent) {}

const QString &AddressList::at(int index) const
{
    if (index < 0 || index >= count())
        throw Error::listIndexOutOfBounds(index);
    return items_[index];
}

int AddressList::add(const QString &address)
{
    const int index =
        sorted_ ? int(std::upper_bound(items_.cbegin(), items_.cend(), address, order_) - items_.cbegin()) : count();
    insert(index, address);
    return index;
}

bool AddressList::fitsAt(int index, const QString &address) const
{
    return !sorted_ || ((index == 0 || !order_(address, items_[index - 1])) &&
                        (index == count() || !order_(items_[index], address)));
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
    setAllSorted({this}, sorted);
}

void AddressList::setAllSorted(const std::vector<AddressList *> &lists, bool sorted)
{
    std::vector<AddressList *> sorting;
    for (AddressList *list : lists) {
        if (list->sorted_ == sorted)
            continue;
        list->sorted_ = sorted;
        if (sorted)
            sorting.push_back(list);
    }
    // The persistent indexes (the selection) are left at their row numbers.
    for (AddressList *list : sorting)
        emit list->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each list has its own order: the largest go first, on as many
    // threads as the machine runs at once, while the window waits. Short
    // lists are sorted sooner than a thread starts.
    std::sort(sorting.begin(), sorting.end(),
              [](const AddressList *a, const AddressList *b) { return a->count() > b->count(); });
    constexpr qsizetype kWorthAThread = 10'000;
    qsizetype items = 0;
    for (const AddressList *list : sorting)
        items += list->count();
    std::atomic<std::size_t> next{0};
    const auto sortNext = [&sorting, &next] {
        for (std::size_t i = next++; i < sorting.size(); i = next++)
            sorting[i]->order_.sort(sorting[i]->items_);
    };
    const int helpers =
        items < kWorthAThread ? 0 : std::min(QThread::idealThreadCount(), int(sorting.size())) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
        threads.emplace_back(sortNext);
    sortNext();
    for (std::thread &thread : threads)
        thread.join();
    for (AddressList *list : lists) {
        if (std::find(sorting.begin(), sorting.end(), list) != sorting.end())
            emit list->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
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
