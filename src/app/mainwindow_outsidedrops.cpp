#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "model/listchanges.h"
#include "ui_mainwindow.h"

namespace lantrove {

// Links and text dragged from other programs, or from another copy of this
// one, land where a drop from the capture list would (wired with the
// program's own drops).

void TForm1::ListBox1OutsideDrop(const QStringList &addresses)
{
    ui_->ListBox1->addresses().appendAll(addresses);
}

// Each address at the end, or at its alphabetical place while sorting is on:
// a filing, taken back in one step.
void TForm1::ListCategorieOutsideDrop(int row, const QStringList &addresses)
{
    if (addresses.isEmpty())
        return;
    UndoStep filing{QStringLiteral("le classement dans « %1 »").arg(categoryName(row)), {}};
    for (const QString &address : addresses)
        filing.changes.push_back(addRecorded(categories_[row].list->addresses(), row, address));
    recordStep(std::move(filing));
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

// Names are kept for the addresses the lists hold: a drop on the green box
// or the address box names only an address that a list holds already.
void TForm1::outsideDropNamesArrived(const QHash<QString, QString> &names)
{
    const auto held = heldTest(names.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (held(it.key()))
            nameArrived(it.key(), it.value());
    }
}

} // namespace lantrove
