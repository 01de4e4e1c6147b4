#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "model/listchanges.h"
#include "ui_mainwindow.h"

#include <QShortcut>

namespace lantrove {

void TForm1::wireUndo()
{
    // An edit with the focus keeps these keys for its own text.
    const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::Annuler},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::Retablir},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::Retablir},
    };
    for (const auto &[key, handler] : keys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        on(shortcut, &QShortcut::activated, [this, handler] { (this->*handler)(); });
    }
}

AddressList &TForm1::listNumbered(int list)
{
    return list == kCaptureListSource ? ui_->ListBox1->addresses() : categories_[std::size_t(list)].list->addresses();
}

void TForm1::recordReplacement(int list, const QString &what, const std::function<void()> &change)
{
    recordStep({what, {replaceRecorded(listNumbered(list), list, change)}});
}

void TForm1::Annuler()
{
    if (UndoStep *step = history_.takeUndo())
        applyRecorded(*step, false);
}

void TForm1::Retablir()
{
    if (UndoStep *step = history_.takeRedo())
        applyRecorded(*step, true);
}

// What was put back shows, selected, in its list; the focus stays where it was.
void TForm1::showPlace(AddressPlace place)
{
    AddressListView *list = ui_->ListBox1;
    if (place.source == kCaptureListSource) {
        ui_->PageControl1->setCurrentWidget(ui_->TabSheet1);
    } else {
        list = categories_[std::size_t(place.source)].list;
        showCategory(place.source);
    }
    if (place.index < 0 || place.index >= list->addresses().count())
        return;
    list->setItemIndex(place.index);
    list->scrollTo(list->model()->index(place.index, 0));
}

} // namespace lantrove
