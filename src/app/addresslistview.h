#pragma once

#include "model/addresslist.h"
#include "model/addressnames.h"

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
    // The selected row's address; empty when no row is selected.
    QString selectedAddress() const;

    static constexpr int kItemHeight = 13;

    // The names that a row's tooltip shows above its address.
    void setNames(const AddressNames *names) { names_ = names; }
    // A row's tooltip: its address's name, then the address as a browser's
    // address bar shows it. Where no row is, the list's own tooltip shows.
    QString rowTooltip(int row) const;

signals:
    // A double-click anywhere inside the list, on a row or not.
    void doubleClickedInside();
    // The user chose another row, with the mouse or the keyboard (not sent
    // when the program changes the selection or removes a row).
    void selectionChangedByUser();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) override;
    bool viewportEvent(QEvent *event) override;

private:
    AddressList list_;
    const AddressNames *names_ = nullptr;
    bool selectedRowRemoved_ = false;
};

} // namespace lantrove
