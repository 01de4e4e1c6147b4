#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/addressmenu.h"
#include "app/buttoncaption.h"
#include "app/findbox.h"
#include "app/menuletters.h"
#include "model/openableaddress.h"
#include "platform/desktopopener.h"
#include "platform/displaytext.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

namespace lantrove {

namespace {

const QString kNotOpenable = QStringLiteral(
    "Cette adresse ne peut pas être ouverte dans le navigateur :\r"
    "seules les adresses http, https, ftp et file le peuvent.\r\r%1");
const QString kNoOpener = QStringLiteral(
    "Impossible de lancer le navigateur du bureau pour ouvrir :\r%1");

} // namespace

void TForm1::wireAddressMenus()
{
    // Each entry runs through the guard, as any handler.
    const auto guarded = [this](std::function<void(const QString &)> act) {
        return [this, act = std::move(act)](const QString &address) {
            runGuarded(dialogs_, [&] { act(address); });
        };
    };
    // The categories by their captions, in the order their buttons show
    // (line by line), each with a letter of its own; the one the address is
    // in left out.
    const auto categoryEntries = [this, guarded](int except, std::function<void(int row)> act) {
        std::vector<int> rows;
        for (int row = 0; row < int(kCategoryCount); ++row) {
            if (row != except)
                rows.push_back(row);
        }
        const auto place = [this](int row) {
            const QPoint at = categories_[std::size_t(row)].button->pos();
            return std::pair(at.y(), at.x());
        };
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return place(a) < place(b); });
        QStringList names;
        for (const int row : rows)
            names << categoryName(row);
        const QStringList texts = withShortcutLetters(names);
        std::vector<AddressMenuEntry> entries;
        for (std::size_t shown = 0; shown < rows.size(); ++shown) {
            const int row = rows[shown];
            entries.push_back({texts[qsizetype(shown)], QString::fromLatin1(kCategories[std::size_t(row)].button),
                               true, guarded([act, row](const QString &) { act(row); })});
        }
        return entries;
    };
    const auto undoEntries = [this, guarded] {
        const UndoStep *undo = history_.nextUndo();
        const UndoStep *redo = history_.nextRedo();
        return std::vector<AddressMenuEntry>{
            {undo ? QStringLiteral("&Annuler %1").arg(undo->what) : QStringLiteral("&Annuler"),
             QStringLiteral("Annuler"), false, guarded([this](const QString &) { Annuler(); }), {},
             QKeySequence::Undo, undo != nullptr},
            {redo ? QStringLiteral("Ré&tablir %1").arg(redo->what) : QStringLiteral("Ré&tablir"),
             QStringLiteral("Retablir"), false, guarded([this](const QString &) { Retablir(); }), {},
             QKeySequence(Qt::CTRL | Qt::Key_Y), redo != nullptr},
        };
    };
    const auto common = [this, guarded](std::function<void()> remove, AddressMenuEntry filing) {
        return std::vector<AddressMenuEntry>{
            {QStringLiteral("&Ouvrir dans le navigateur"), QStringLiteral("OuvrirDansNavigateur"), true,
             guarded([this](const QString &address) { OuvrirDansNavigateur(address); })},
            {QStringLiteral("A&fficher dans Lantrove"), QStringLiteral("AfficherDansLantrove"), true,
             guarded([this](const QString &address) { AfficherDansLantrove(address); })},
            {QStringLiteral("&Copier l'adresse"), QStringLiteral("CopierAdresse"), true,
             guarded([this](const QString &address) { CopierAdresse(address); })},
            {QStringLiteral("Re&nommer…"), QStringLiteral("Renommer"), true,
             guarded([this](const QString &address) { Renommer(address); }), {}, QKeySequence(Qt::Key_F2)},
            std::move(filing),
            {QStringLiteral("&Supprimer"), QStringLiteral("Supprimer"), true,
             guarded([remove](const QString &) { remove(); }), {}, QKeySequence(Qt::Key_Delete)},
            {},
            {QStringLiteral("&Rechercher…"), QStringLiteral("Rechercher"), false,
             guarded([this](const QString &) { Rechercher(); })},
        };
    };
    giveAddressMenu(ui_->ListBox1, [=, this] {
        std::vector<AddressMenuEntry> entries =
            common([this] { ListBox1DblClick(); },
                   {QStringLiteral("C&lasser dans"), QStringLiteral("ClasserDans"), true, {},
                    categoryEntries(-1, [this](int row) { ClasserDans(row); })});
        entries.push_back({});
        for (AddressMenuEntry &entry : undoEntries())
            entries.push_back(std::move(entry));
        return entries;
    });
    for (int row = 0; row < int(kCategoryCount); ++row) {
        giveAddressMenu(categories_[row].list, [=, this] {
            std::vector<AddressMenuEntry> entries =
                common([this, row] { ListCategorieDblClick(row); },
                       {QStringLiteral("&Déplacer vers"), QStringLiteral("DeplacerVers"), true, {},
                        categoryEntries(row, [this, row](int to) { DeplacerVers(row, to); })});
            entries.push_back({});
            for (AddressMenuEntry &entry : undoEntries())
                entries.push_back(std::move(entry));
            entries.push_back({});
            entries.push_back({QStringLiteral("&Importer des favoris…"), QStringLiteral("ImporterFavoris"), false,
                               guarded([this, row](const QString &) { ImporterFavoris(row); })});
            entries.push_back({QStringLiteral("&Exporter pour un navigateur…"),
                               QStringLiteral("ExporterPourNavigateur"), false,
                               guarded([this](const QString &) { ExporterPourNavigateur(); })});
            return entries;
        });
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
                                                : categoryName(source);
        };
        findBox_ = new FindBox(std::move(lists), caption, &names_, [this](AddressPlace place) {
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
        dialogs_.showMessage(kNotOpenable.arg(quotedLine(address)));
        return;
    }
    if (!openInWebBrowser(*url))
        dialogs_.showMessage(kNoOpener.arg(quotedLine(address)));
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
