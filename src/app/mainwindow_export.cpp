/*
 * Turns the captured addresses or the categories into web page text and saves it to a file the
 * user picks. A conversion stores no text: it puts into pageBuffer_ a function holding copies of
 * the title, colour and addresses, which produces the page's lines each time it is given a sink.
 * Saving runs these functions straight into the file, then opens that file in the browser page.
 * Conversion enables the save button, and a finished or cancelled save disables it again.
 */
#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/buttoncaption.h"
#include "app/colorswatch.h"
#include "browser/webbrowser.h"
#include "export/colortext.h"
#include "export/htmlpage.h"
#include "platform/error.h"
#include "platform/systemcolors.h"
#include "storage/linefile.h"
#include "ui_mainwindow.h"

#include <vector>

namespace lantrove {

namespace {

const QString kConverted = QStringLiteral("La convertion au format Web à réussie ...");
const QString kSaveTitle = QStringLiteral("Enregistrer la liste des Url au format HTML");
const QString kFirstFileName = QStringLiteral("*.html");

const std::vector<FileFilter> kSaveFilters{
    {QStringLiteral("*.fichiers (*.html;*.htm)"), QStringLiteral("*.html;*.htm")},
    {QStringLiteral("*.fichiers (*.htm)"), QStringLiteral("*.htm")},
};

} // namespace

void TForm1::wireExportPanel()
{
    on(ui_->Panel1, &ColorSwatch::clicked, [this] { Panel1Click(); });
    on(ui_->BtnConvertHtml, &QAbstractButton::clicked, [this] { BtnConvertHtmlClick(); });
    on(ui_->BtnEnregHtml, &QAbstractButton::clicked, [this] { BtnEnregHtmlClick(); });
    saveDialog1_ = {.title = kSaveTitle,
                    .startPath = location_.folder,
                    .fileName = kFirstFileName,
                    .filters = kSaveFilters};
}

// Builds the whole text in memory by replaying the stored pages, which stay in place for a later
// save.
QByteArray TForm1::pageBuffer() const
{
    QByteArray bytes;
    writePages([&bytes](QStringView text) { appendLine(bytes, text); });
    return bytes;
}

void TForm1::writePages(const PageLineSink &line) const
{
    for (const auto &page : pageBuffer_)
        page(line);
}

// The buffer only grows: a page is added after what it holds.
void TForm1::ConvertirUrlCapture()
{
    // Everything is captured by value, so edits made in the window after the conversion do not
    // reach the page until the next one.
    pageBuffer_.push_back([title = ui_->Edit1->text(), color = ui_->color->text(),
                           addresses = ui_->ListBox1->addresses().items()](
                              const PageLineSink &line) {
        writeCaptureListPage(title, color, addresses, line);
    });
}

void TForm1::ConvertirFavoris()
{
    std::vector<PageCategory> categories;
    categories.reserve(categories_.size());
    for (const CategoryControls &category : categories_)
        categories.push_back({captionOf(category.button), category.list->addresses().items()});
    pageBuffer_.push_back([title = ui_->Edit1->text(), color = ui_->color->text(),
                           categories = std::move(categories)](const PageLineSink &line) {
        writeCategoriesPage(title, color, categories, line);
    });
}

// The dialog opens on its own last confirmed colour, never on the swatch's.
void TForm1::Panel1Click()
{
    const std::optional<QColor> chosen = dialogs_.chooseColor(colorDialog1_);
    if (!chosen)
        return;
    colorDialog1_ = *chosen;
    const qint32 value = valueFromColor(*chosen);
    // Pages take their colour from this text, not from the swatch; both are set from the same
    // value so that they agree.
    ui_->color->setText(CouleurHtml(quint32(value)));
    ui_->Panel1->setColorValue(value);
}

void TForm1::BtnConvertHtmlClick()
{
    // The converters only append, so without this a second conversion would be saved after the
    // first.
    pageBuffer_.clear();
    if (ui_->ConvUrl->isChecked())
        ConvertirUrlCapture();
    else if (ui_->ConvFavoris->isChecked())
        ConvertirFavoris();
    dialogs_.showMessage(kConverted);
    ui_->BtnEnregHtml->setEnabled(true);
}

// A failed write or navigation leaves the button enabled, so the user can try
// again without converting anew.
void TForm1::BtnEnregHtmlClick()
{
    const std::optional<QString> chosen = dialogs_.saveFile(saveDialog1_);
    if (!chosen) {
        ui_->BtnEnregHtml->setEnabled(false);
        return;
    }

    writeLineFileWith(*chosen, [this](LineWriter &file) {
        writePages([&file](QStringView text) { file.appendLine(text); });
    });
    // The file must be completely written before the browser is sent to it.
    webBrowser().Navigate(*chosen);
    ui_->PageControl1->setCurrentWidget(ui_->TabSheet4);
    // Stays last: an exception from the write or the navigation leaves the method before this
    // line.
    ui_->BtnEnregHtml->setEnabled(false);
}

} // namespace lantrove
