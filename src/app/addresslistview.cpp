#include "app/addresslistview.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace lantrove {

namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(AddressListView::kItemHeight);
        return size;
    }
};

} // namespace

AddressListView::AddressListView(QWidget *parent) : QListView(parent)
{
    setModel(&list_);
    setItemDelegate(new FixedHeightDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int AddressListView::itemIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void AddressListView::setItemIndex(int row)
{
    if (row < 0 || row >= list_.count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = list_.index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void AddressListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClickedInside();
}

} // namespace lantrove
