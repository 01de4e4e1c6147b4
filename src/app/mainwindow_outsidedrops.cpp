#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "dragdrop/widgets/dragdrop.h"
#include "platform/guard.h"
#include "ui_mainwindow.h"

namespace lantrove {

namespace {

// What a drag of a list gives other programs: its selected address.
std::function<QString()> selectedAddressOf(const AddressListView *list)
{
    return [list] {
        const int selected = list->itemIndex();
        return selected >= 0 ? list->addresses().at(selected) : QString();
    };
}

} // namespace

// Links and text dragged from other programs, or from another copy of this
// one, land where a drop from the capture list would; and what is dragged
// out of the lists and the green box reaches other programs as text. The
// status line gives nothing: it shows messages, not an address.
void TForm1::wireOutsideDrops()
{
    const auto take = [this](QWidget *target, std::function<void(const QStringList &)> drop) {
        takeOutsideDrops(target, [this, drop = std::move(drop)](const QStringList &addresses) {
            runGuarded(dialogs_, [&] { drop(addresses); });
        });
    };

    take(ui_->ListBox1, [this](const QStringList &addresses) { ListBox1OutsideDrop(addresses); });
    setDragText(ui_->ListBox1, selectedAddressOf(ui_->ListBox1));
    take(ui_->Edit3, [this](const QStringList &addresses) { Edit3OutsideDrop(addresses); });
    setDragText(ui_->Edit3, [this] { return greenBoxText_; });
    for (int row = 0; row < int(kCategoryCount); ++row) {
        const CategoryControls &category = categories_[row];
        take(category.list, [this, row](const QStringList &addresses) { ListCategorieOutsideDrop(row, addresses); });
        take(category.button, [this, row](const QStringList &addresses) { BtnCategorieOutsideDrop(row, addresses); });
        setDragText(category.list, selectedAddressOf(category.list));
    }
    take(ui_->ComboBoxUrl, [this](const QStringList &addresses) { ComboBoxUrlOutsideDrop(addresses); });
}

void TForm1::ListBox1OutsideDrop(const QStringList &addresses)
{
    ui_->ListBox1->addresses().appendAll(addresses);
}

// Each address at the end, or at its alphabetical place while sorting is on.
void TForm1::ListCategorieOutsideDrop(int row, const QStringList &addresses)
{
    for (const QString &address : addresses)
        categories_[row].list->addresses().add(address);
}

// Filed in the button's category; the shown category stays.
void TForm1::BtnCategorieOutsideDrop(int row, const QStringList &addresses)
{
    ListCategorieOutsideDrop(row, addresses);
}

// Several addresses reach the clipboard one per line.
void TForm1::Edit3OutsideDrop(const QStringList &addresses)
{
    setGreenBoxText(addresses.join(QLatin1Char('\n')));
    CopieUrlclipboard();
}

// At the top of the history, in their order, the first one shown; nothing
// is opened.
void TForm1::ComboBoxUrlOutsideDrop(const QStringList &addresses)
{
    ui_->ComboBoxUrl->insertItems(0, addresses);
    ui_->ComboBoxUrl->setCurrentIndex(0);
}

} // namespace lantrove
