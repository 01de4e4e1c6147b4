#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/buttoncaption.h"
#include "export/browserbookmarks.h"
#include "import/browserprofiles.h"
#include "import/firefoxbookmarks.h"
#include "model/bookmarkimport.h"
#include "platform/error.h"
#include "platform/nativepath.h"
#include "storage/bookmarkfile.h"
#include "storage/chromiumbookmarks.h"
#include "storage/wholefile.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>

namespace lantrove {

namespace {

const std::vector<FileFilter> kBookmarkFilters{
    {QStringLiteral("Fichiers de favoris (*.html;*.htm)"), QStringLiteral("*.html;*.htm")},
    {QStringLiteral("Tous les fichiers (*.*)"), QStringLiteral("*.*")},
};

QString counted(qsizetype count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// A bookmark cannot show its address as text only: one that would run a
// script is not written, and the message says so.
QString scriptsLeftOut(qsizetype count)
{
    if (count == 0)
        return {};
    return count == 1 ? QStringLiteral("\r1 adresse qui lancerait un script (javascript:, vbscript:, data:) "
                                       "n'a pas été exportée.")
                      : QStringLiteral("\r%1 adresses qui lanceraient un script (javascript:, vbscript:, data:) "
                                       "n'ont pas été exportées.")
                            .arg(count);
}

// A large file or database takes a moment: the pointer says so meanwhile.
template <typename Work>
auto busy(Work &&work)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return work();
}

} // namespace

void TForm1::ExporterPourNavigateur()
{
    if (exportDialog_.title.isEmpty())
        exportDialog_ = {.title = QStringLiteral("Exporter les favoris pour un navigateur"),
                         .startPath = location_.folder,
                         .fileName = QStringLiteral("favoris-navigateur.html"),
                         .filters = kBookmarkFilters};
    const std::optional<QString> chosen = dialogs_.saveFile(exportDialog_);
    if (!chosen)
        return;
    std::vector<BookmarkFolder> folders;
    qsizetype count = 0;
    for (const CategoryControls &category : categories_) {
        folders.push_back({captionOf(category.button), category.list->addresses().items()});
        count += category.list->addresses().count();
    }
    qsizetype scripts = 0;
    const QByteArray page = busy([&] { return browserBookmarksFile(folders, &scripts); });
    switch (replaceFile(*chosen, page)) {
    case ReplaceResult::Replaced:
        break;
    case ReplaceResult::CannotCreate:
        throw Error::cannotCreate(*chosen);
    case ReplaceResult::CannotWrite:
        throw Error::cannotWrite(*chosen);
    }
    dialogs_.showMessage(QStringLiteral("%1 des dix rubriques exportés dans\r%2\rTout navigateur peut les importer.")
                             .arg(counted(count - scripts, "favori", "favoris"), shownPath(*chosen)) +
                         scriptsLeftOut(scripts));
}

void TForm1::ImporterFavoris(int row)
{
    const std::vector<BrowserProfile> profiles = findBrowserProfiles(QProcess::systemEnvironment());
    QStringList choices{QStringLiteral("Un fichier de favoris exporté par un navigateur (HTML)…")};
    for (const BrowserProfile &profile : profiles)
        choices << QStringLiteral("%1 — %2 (%3)").arg(profile.browser, profile.name, shownPath(profile.folder));
    const QString caption = captionOf(categories_[row].button);
    const std::optional<int> chosen = dialogs_.chooseItem(
        QStringLiteral("Importer des favoris"),
        QStringLiteral("D'où viennent les favoris à ajouter à la rubrique « %1 » ?").arg(caption), choices);
    if (!chosen || *chosen < 0 || *chosen >= choices.size())
        return;

    QString source;
    BookmarkReading reading;
    if (*chosen == 0) {
        if (importDialog_.title.isEmpty())
            importDialog_ = {.title = QStringLiteral("Importer un fichier de favoris"),
                             .startPath = QDir::homePath(),
                             .fileName = QString(),
                             .filters = kBookmarkFilters};
        const std::optional<QString> file = dialogs_.openFile(importDialog_);
        if (!file)
            return;
        source = *file;
        reading = busy([&] { return readBookmarkFileAt(source); });
    } else {
        const BrowserProfile &profile = profiles[std::size_t(*chosen - 1)];
        source = profile.folder;
        reading = busy([&] {
            return profile.kind == BrowserProfile::Kind::firefox
                       ? readFirefoxBookmarks(profile.folder)
                       : readChromiumBookmarksAt(QDir(profile.folder).filePath(QStringLiteral("Bookmarks")));
        });
    }
    if (reading.problem != BookmarkProblem::none) {
        dialogs_.showMessage(bookmarkProblemText(reading.problem, source));
        return;
    }

    AddressList &list = categories_[row].list->addresses();
    QStringList incoming;
    incoming.reserve(qsizetype(reading.bookmarks.size()));
    for (Bookmark &bookmark : reading.bookmarks)
        incoming.append(std::move(bookmark.address));
    const ImportPlan plan = busy([&] { return planImport(list.items(), incoming); });
    const QString duplicates = counted(plan.duplicates, "doublon", "doublons");
    if (plan.added.isEmpty()) {
        dialogs_.showMessage(
            QStringLiteral("Aucune nouvelle adresse à ajouter à la rubrique « %1 ».").arg(caption) +
            (plan.duplicates ? QStringLiteral("\r%1 déjà dans la rubrique.").arg(duplicates) : QString()));
        return;
    }
    if (!dialogs_.confirm(
            QStringLiteral("Ajouter %1 à la rubrique « %2 » ?")
                .arg(counted(plan.added.size(), "adresse", "adresses"), caption) +
            (plan.duplicates == 0 ? QString()
             : plan.duplicates == 1
                 ? QStringLiteral("\r1 doublon déjà dans la rubrique ne sera pas ajouté.")
                 : QStringLiteral("\r%1 déjà dans la rubrique ne seront pas ajoutés.").arg(duplicates))))
        return;
    busy([&] {
        list.appendAll(plan.added);
        // A sorted category takes them at their alphabetical places.
        if (ui_->CheckTri->isChecked()) {
            list.setSorted(false);
            list.setSorted(true);
        }
        return 0;
    });
}

} // namespace lantrove
