#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace lantrove {

// The items of one address list (a category or the capture list): plain text
// lines in the order they were added. Empty items and duplicates are kept.
class AddressList : public QAbstractListModel {
    Q_OBJECT

public:
    explicit AddressList(QObject *parent = nullptr);

    int count() const { return int(items_.size()); }
    const QStringList &items() const { return items_; }

    // The item at an index; throws Error::listIndexOutOfBounds for no such item.
    const QString &at(int index) const;

    // Adds at the end of the list.
    void add(const QString &address);
    void insert(int index, const QString &address);
    void removeAt(int index);
    void clear();
    // Replaces all items at once (loading a file).
    void assign(const QStringList &items);
    // Appends many items at once, in their order.
    void appendAll(const QStringList &items);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList items_;
};

} // namespace lantrove
