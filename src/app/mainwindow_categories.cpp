#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/buttoncaption.h"
#include "app/sizedlabel.h"
#include "dragdrop/droprules.h"
#include "model/listchanges.h"
#include "dragdrop/widgets/dragdrop.h"
#include "ui_mainwindow.h"

namespace lantrove {

void TForm1::wireCategories()
{
    // The category page control takes the focus itself, not its hidden tabs.
    ui_->PageControl2->setFocusProxy(nullptr);
    // In the keyboard order it comes after the pages, before its lists and
    // the buttons: made after the buttons, it stood after them.
    QWidget::setTabOrder(ui_->BtnValider, ui_->PageControl2);
    for (int row = 0; row < int(kCategoryCount); ++row) {
        const CategoryControls &category = categories_[row];
        on(category.button, &QPushButton::clicked, [this, row] { BtnCategorieClick(row); });
        on(category.list, &AddressListView::selectionChangedByUser,
           [this, row] { ListCategorieClick(row); });
        on(category.list, &AddressListView::doubleClickedInside,
           [this, row] { ListCategorieDblClick(row); });
        makeDragSource(category.list, DragStart::AfterMove,
                       [list = category.list] { return list->selectedAddress(); });
        // Outside drops on a list or its button are filed in that category;
        // the shown category stays.
        const auto fileHere = [this, row](const QStringList &addresses) { ListCategorieOutsideDrop(row, addresses); };
        takeDrops(
            category.list, [this, row](const QString &source) { return ListCategorieDragOver(row, source); },
            [this, row](const QString &source) { ListCategorieDragDrop(row, source); }, fileHere);
        takeDrops(
            category.button, [this, row](const QString &source) { return BtnCategorieDragOver(row, source); },
            [this, row](const QString &source) { BtnCategorieDragDrop(row, source); }, fileHere);
    }
    takeDrops(
        ui_->ComboBoxUrl, [this](const QString &source) { return ComboBoxUrlDragOver(source); },
        [this](const QString &source) { ComboBoxUrlDragDrop(source); },
        [this](const QStringList &addresses) { ComboBoxUrlOutsideDrop(addresses); });
    // The status line shows messages, not an address: its drags give other
    // programs nothing.
    makeDragSource(ui_->Labadresse, DragStart::OnPress);

    on(ui_->CheckTri, &QCheckBox::clicked, [this] { CheckTriClick(); });
    on(ui_->editperso1, &QLineEdit::returnPressed, [this] { editperso1KeyPress(QChar(u'\r')); });
    on(ui_->editperso2, &QLineEdit::returnPressed, [this] { editperso2KeyPress(QChar(u'\r')); });
}

void TForm1::BtnCategorieClick(int row)
{
    showCategory(row);
    ui_->PageControl2->setFocus();
}

// The list's tooltip shows the selected address in full; it stays when the
// address is later deleted or moved.
void TForm1::ListCategorieClick(int row)
{
    AddressListView *list = categories_[row].list;
    const int selected = list->itemIndex();
    if (selected >= 0)
        list->setToolTip(list->addresses().at(selected));
}

void TForm1::ListCategorieDblClick(int row)
{
    if (!dialogs_.confirm(
            QStringLiteral("Etes-vous sur de vouloir EFFACER \r       l'adresse selectionnée ??")))
        return;
    AddressListView *list = categories_[row].list;
    const int selected = list->itemIndex();
    if (selected >= 0)
        recordStep({QStringLiteral("la suppression"), {removeRecorded(list->addresses(), row, selected)}});
}

bool TForm1::ListCategorieDragOver(int, const QString &)
{
    return true;
}

// A copy of the capture list's selected address.
void TForm1::ListCategorieDragDrop(int row, const QString &source)
{
    if (isCaptureList(source))
        ClasserDans(row);
}

bool TForm1::BtnCategorieDragOver(int, const QString &)
{
    return true;
}

// Moves the selected address of another category's list into this category.
void TForm1::BtnCategorieDragDrop(int row, const QString &source)
{
    const int from = categoryMovedOntoButton(row, source);
    if (from >= 0)
        DeplacerVers(from, row);
}

// A copy, at the end or at its alphabetical place.
void TForm1::ClasserDans(int row)
{
    const AddressListView *captureList = ui_->ListBox1;
    const QString &address = captureList->addresses().at(captureList->itemIndex());
    recordStep({QStringLiteral("le classement dans « %1 »").arg(categoryName(row)),
                     {addRecorded(categories_[row].list->addresses(), row, address)}});
}

void TForm1::DeplacerVers(int from, int to)
{
    AddressListView *sourceList = categories_[from].list;
    const int selected = sourceList->itemIndex();
    const QString &address = sourceList->addresses().at(selected);
    ListChange added = addRecorded(categories_[to].list->addresses(), to, address);
    recordStep({QStringLiteral("le déplacement vers « %1 »").arg(categoryName(to)),
                     {std::move(added), removeRecorded(sourceList->addresses(), from, selected)}});
}

QString TForm1::categoryName(int row) const
{
    const QString caption = captionOf(categories_[row].button);
    return caption.trimmed().isEmpty() ? QString::fromUtf8(uncaptionedName(row)) : caption;
}

bool TForm1::ComboBoxUrlDragOver(const QString &)
{
    return true;
}

// Puts a category's selected address at the top of the address history,
// shown in the box; nothing is opened.
void TForm1::ComboBoxUrlDragDrop(const QString &source)
{
    QComboBox *box = ui_->ComboBoxUrl;
    if (box->count() > 0)
        box->setCurrentIndex(0);
    const int from = categoryCopiedIntoAddressBox(source);
    if (from < 0)
        return;
    const AddressListView *sourceList = categories_[from].list;
    box->insertItem(0, sourceList->addresses().at(sourceList->itemIndex()));
    box->setCurrentIndex(0);
}

void TForm1::CheckTriClick()
{
    Trieradresses();
}

void TForm1::Trieradresses()
{
    std::vector<AddressList *> lists;
    for (const char *name : kSortOrder)
        lists.push_back(&categories_[categoryByList(QString::fromLatin1(name))].list->addresses());
    AddressList::setAllSorted(lists, ui_->CheckTri->isChecked());
}

void TForm1::editperso1KeyPress(QChar key)
{
    renamePersonalCategory(ui_->editperso1, ui_->BtnPer1, ui_->StaticText1, key);
}

void TForm1::editperso2KeyPress(QChar key)
{
    renamePersonalCategory(ui_->editperso2, ui_->BtnPer2, ui_->StaticText2, key);
}

// Enter gives the personal category the name as it stands; the key still
// goes on to the edit.
void TForm1::renamePersonalCategory(QLineEdit *edit, QPushButton *button, QLabel *label, QChar key)
{
    if (key != QChar(u'\r'))
        return;
    setCaption(button, edit->text());
    setSizedText(label, edit->text());
}

} // namespace lantrove
