#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/addressmenu.h"
#include "app/buttoncaption.h"
#include "app/findbox.h"
#include "model/openableaddress.h"
#include "platform/desktopopener.h"
#include "platform/displaytext.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

namespace lantrove {

namespace {

const QString kNotOpenable = QStringLiteral(
    "Cette adresse ne peut pas être ouverte dans le navigateur :\r"
    "seules les adresses http, https, ftp et file le peuvent.\r\r%1");
const QString kNoOpener = QStringLiteral(
    "Impossible de lancer le navigateur du bureau pour ouvrir :\r%1");

// An address quoted in a box: its start, on one line.
QString quoted(const QString &address)
{
    QString shown = leftWhole(address, 200);
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return shown.size() < address.size() ? shown + QStringLiteral("…") : shown;
}

} // namespace

void TForm1::wireAddressMenus()
{
    // Each entry runs through the guard, as any handler.
    const auto guarded = [this](std::function<void(const QString &)> act) {
        return [this, act = std::move(act)](const QString &address) {
            runGuarded(dialogs_, [&] { act(address); });
        };
    };
    const auto common = [&](std::function<void()> remove) {
        return std::vector<AddressMenuEntry>{
            {QStringLiteral("Ouvrir dans le navigateur"), QStringLiteral("OuvrirDansNavigateur"), true,
             guarded([this](const QString &address) { OuvrirDansNavigateur(address); })},
            {QStringLiteral("Afficher dans Lantrove"), QStringLiteral("AfficherDansLantrove"), true,
             guarded([this](const QString &address) { AfficherDansLantrove(address); })},
            {QStringLiteral("Copier l'adresse"), QStringLiteral("CopierAdresse"), true,
             guarded([this](const QString &address) { CopierAdresse(address); })},
            {QStringLiteral("Supprimer"), QStringLiteral("Supprimer"), true,
             guarded([remove](const QString &) { remove(); })},
            {},
            {QStringLiteral("Rechercher…"), QStringLiteral("Rechercher"), false,
             guarded([this](const QString &) { Rechercher(); })},
        };
    };
    giveAddressMenu(ui_->ListBox1, common([this] { ListBox1DblClick(); }));
    for (int row = 0; row < int(kCategoryCount); ++row) {
        std::vector<AddressMenuEntry> entries = common([this, row] { ListCategorieDblClick(row); });
        entries.push_back({});
        entries.push_back({QStringLiteral("Importer des favoris…"), QStringLiteral("ImporterFavoris"), false,
                           guarded([this, row](const QString &) { ImporterFavoris(row); })});
        entries.push_back({QStringLiteral("Exporter pour un navigateur…"), QStringLiteral("ExporterPourNavigateur"),
                           false, guarded([this](const QString &) { ExporterPourNavigateur(); })});
        giveAddressMenu(categories_[row].list, std::move(entries));
    }

    auto *find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    on(find, &QShortcut::activated, [this] { Rechercher(); });
}

void TForm1::Rechercher()
{
    if (!findBox_) {
        std::vector<FindBox::Searched> lists;
        for (int row = 0; row < int(kCategoryCount); ++row)
            lists.push_back({row, &categories_[row].list->addresses()});
        lists.push_back({kCaptureListSource, &ui_->ListBox1->addresses()});
        const auto caption = [this](int source) {
            return source == kCaptureListSource ? QStringLiteral("Capture URL")
                                                : captionOf(categories_[source].button);
        };
        findBox_ = new FindBox(std::move(lists), caption, [this](AddressPlace place) {
            runGuarded(dialogs_, [&] { AllerA(place); });
        }, this);
    }
    findBox_->open();
}

void TForm1::AllerA(AddressPlace place)
{
    AddressListView *list = ui_->ListBox1;
    if (place.source == kCaptureListSource) {
        ui_->PageControl1->setCurrentWidget(ui_->TabSheet1);
    } else {
        list = categories_[place.source].list;
        showCategory(place.source);
    }
    if (place.index < 0 || place.index >= list->addresses().count())
        return;
    list->setItemIndex(place.index);
    list->scrollTo(list->model()->index(place.index, 0), QAbstractItemView::PositionAtCenter);
    activateWindow();
    list->setFocus();
}

// The user's own browser, through the desktop; only addresses that open a
// page there, never a script.
void TForm1::OuvrirDansNavigateur(const QString &address)
{
    const std::optional<QUrl> url = addressToOpen(address);
    if (!url) {
        dialogs_.showMessage(kNotOpenable.arg(quoted(address)));
        return;
    }
    if (!openWithDesktop(*url))
        dialogs_.showMessage(kNoOpener.arg(quoted(address)));
}

// As if typed in the address box and validated, on the browser page.
void TForm1::AfficherDansLantrove(const QString &address)
{
    ui_->PageControl1->setCurrentWidget(ui_->TabSheet4);
    ui_->ComboBoxUrl->setEditText(address);
    BtnValiderClick();
}

void TForm1::CopierAdresse(const QString &address)
{
    if (!address.isEmpty())
        QGuiApplication::clipboard()->setText(address);
}

} // namespace lantrove
