#pragma once

#include "model/alphabeticalorder.h"

#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace lantrove {

// The items of one address list (a category or the capture list): plain text
// lines in the order they were added, or in alphabetical order while the list
// is sorted. Empty items and duplicates are kept.
class AddressList : public QAbstractListModel {
    Q_OBJECT

public:
    explicit AddressList(QObject *parent = nullptr);

    int count() const { return int(items_.size()); }
    const QStringList &items() const { return items_; }

    // The item at an index; throws Error::listIndexOutOfBounds for no such item.
    const QString &at(int index) const;

    // Adds at the end, or at its alphabetical place (after equal items) while
    // the list is sorted; returns the index it took.
    int add(const QString &address);
    void insert(int index, const QString &address);
    void removeAt(int index);
    void clear();
    // Replaces all items at once (loading a file).
    void assign(const QStringList &items);
    // Appends many items at once, in their order.
    void appendAll(const QStringList &items);

    // Switching sorting on puts the items in alphabetical order at once;
    // switching it off keeps that order. Rows keep their numbers across the
    // re-ordering, so a selected row may then hold another address.
    void setSorted(bool sorted);
    // The same for several lists at once, sorted side by side.
    static void setAllSorted(const std::vector<AddressList *> &lists, bool sorted);
    bool sorted() const { return sorted_; }
    // Whether the address inserted at that index keeps a sorted list in order.
    bool fitsAt(int index, const QString &address) const;

    // A row shows at most kMaxShownLength characters of its address; the
    // item itself stays whole.
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList items_;
    bool sorted_ = false;
    AlphabeticalOrder order_;
};

} // namespace lantrove
