#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "dragdrop/droprules.h"
#include "dragdrop/widgets/dragdrop.h"
#include "model/listchanges.h"
#include "platform/displaytext.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lantrove {

void TForm1::wireCaptureList()
{
    // Other programs get the selected address; the capture list takes their
    // drops, never the program's own.
    makeDragSource(ui_->ListBox1, DragStart::AfterMove, [this] { return ui_->ListBox1->selectedAddress(); });
    takeOutsideDrops(ui_->ListBox1, [this](const QStringList &addresses) { ListBox1OutsideDrop(addresses); });
    on(ui_->ListBox1, &AddressListView::doubleClickedInside, [this] { ListBox1DblClick(); });
    on(ui_->BtnViderliste, &QPushButton::clicked, [this] { BtnViderlisteClick(); });

    makeDragSource(ui_->Edit3, DragStart::OnPress, [this] { return greenBoxText_; });
    takeDrops(
        ui_->Edit3, [this](const QString &source) { return Edit3DragOver(source); },
        [this](const QString &source) { Edit3DragDrop(source); },
        [this](const QStringList &addresses) { Edit3OutsideDrop(addresses); });
}

void TForm1::ListBox1DblClick()
{
    if (!dialogs_.confirm(QStringLiteral(
            "Etes-vous sur de vouloir SUPPRIMER \rdéfinitivement l'adresse selectionnée ??")))
        return;
    const int selected = ui_->ListBox1->itemIndex();
    if (selected >= 0)
        recordStep(
            {QStringLiteral("la suppression"), {removeRecorded(ui_->ListBox1->addresses(), kCaptureListSource, selected)}});
}

void TForm1::BtnViderlisteClick()
{
    if (dialogs_.confirm(QStringLiteral(
            "Voulez-vous vider complétement la liste\r          des adresses capturées ?")))
        recordReplacement(kCaptureListSource, QStringLiteral("le vidage de la liste"),
                          [this] { ui_->ListBox1->addresses().clear(); });
}

bool TForm1::Edit3DragOver(const QString &)
{
    return true;
}

void TForm1::Edit3DragDrop(const QString &source)
{
    if (isCaptureList(source))
        setGreenBoxText(ui_->ListBox1->addresses().at(ui_->ListBox1->itemIndex()));
    CopieUrlclipboard();
}

// The whole text goes to the clipboard, shown selected as a copy from the
// box would; an empty box copies nothing. The box itself holds no more than
// its length limit, so the text comes from beside it.
void TForm1::CopieUrlclipboard()
{
    ui_->Edit3->selectAll();
    if (!greenBoxText_.isEmpty())
        QGuiApplication::clipboard()->setText(greenBoxText_);
}

// Laying out megabytes in the box would hold the window: it shows the start.
void TForm1::setGreenBoxText(const QString &text)
{
    greenBoxText_ = text;
    ui_->Edit3->setText(leftWhole(text, kMaxShownLength));
}

} // namespace lantrove
