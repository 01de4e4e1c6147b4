#pragma once

#include "model/addresslist.h"

#include <QListView>

namespace lantrove {

// A list of addresses on screen: single selection, rows of 13 pixels, its own
// AddressList behind it.
class AddressListView : public QListView {
    Q_OBJECT

public:
    explicit AddressListView(QWidget *parent = nullptr);

    AddressList &addresses() { return list_; }
    const AddressList &addresses() const { return list_; }

    // The selected row, or -1 when no row is selected.
    int itemIndex() const;
    void setItemIndex(int row);

    static constexpr int kItemHeight = 13;

signals:
    // A double-click anywhere inside the list, on a row or not.
    void doubleClickedInside();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    AddressList list_;
};

} // namespace lantrove
