#include "app/addresslistview.h"

#include "model/readableaddress.h"
#include "platform/displaytext.h"
#include "platform/tooltipfilter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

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

    // A list whose selected row goes away has no selection afterwards (the
    // view would otherwise select a neighbour).
    connect(&list_, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (selectedRowRemoved_)
            selectionModel()->clear();
        selectedRowRemoved_ = false;
    });
}

int AddressListView::itemIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

QString AddressListView::selectedAddress() const
{
    const int selected = itemIndex();
    return selected >= 0 ? list_.at(selected) : QString();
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

void AddressListView::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    const int selected = itemIndex();
    selectedRowRemoved_ = selected >= first && selected <= last;
    QListView::rowsAboutToBeRemoved(parent, first, last);
}

void AddressListView::mousePressEvent(QMouseEvent *event)
{
    const int before = itemIndex();
    QListView::mousePressEvent(event);
    if (itemIndex() != before)
        emit selectionChangedByUser();
}

void AddressListView::keyPressEvent(QKeyEvent *event)
{
    const int before = itemIndex();
    QListView::keyPressEvent(event);
    if (itemIndex() != before)
        emit selectionChangedByUser();
}

void AddressListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClickedInside();
}

QString AddressListView::rowTooltip(int row) const
{
    const QString &address = list_.at(row);
    const QString readable = readableAddress(address);
    // One line each: an address's control characters would break it.
    const QString shown = onOneLine(leftWhole(readable.isEmpty() ? address : readable, kMaxShownLength));
    const QString name = names_ ? names_->name(address) : QString();
    return name.isEmpty() ? shown : name + u'\n' + shown;
}

bool AddressListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            QToolTip::showText(help->globalPos(), plainTooltip(rowTooltip(index.row())), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace lantrove
