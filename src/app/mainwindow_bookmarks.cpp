#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/importprogressbox.h"
#include "bookmarks/browserbookmarks.h"
#include "bookmarks/browserprofiles.h"
#include "bookmarks/firefoxbookmarks.h"
#include "bookmarks/bookmarkfolders.h"
#include "bookmarks/bookmarkimport.h"
#include "platform/displaytext.h"
#include "platform/error.h"
#include "platform/nativepath.h"
#include "bookmarks/bookmarkfile.h"
#include "bookmarks/chromiumbookmarks.h"
#include "storage/wholefile.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QIODevice>
#include <QScopeGuard>
#include <QSet>

namespace lantrove {

namespace {

const std::vector<FileFilter> kBookmarkFilters{
    {QStringLiteral("Fichiers de favoris (*.html;*.htm)"), QStringLiteral("*.html;*.htm")},
    {QStringLiteral("Tous les fichiers (*.*)"), QStringLiteral("*.*")},
};

QString counted(qsizetype count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(frenchCount(count), QString::fromUtf8(count == 1 ? one : many));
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

// A line of the import's question for what it leaves out; none for none.
QString leftOutLine(int count, const char *one, const char *many)
{
    if (count == 0)
        return {};
    return u'\r' + (count == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(frenchCount(count)));
}

// The plan of the bookmarks that were read, each address named by its
// bookmark's title.
ImportPlan planOf(const QStringList &present, const std::vector<Bookmark> &bookmarks)
{
    QStringList incoming;
    QStringList titles;
    incoming.reserve(qsizetype(bookmarks.size()));
    titles.reserve(qsizetype(bookmarks.size()));
    for (const Bookmark &bookmark : bookmarks) {
        incoming.append(bookmark.address);
        titles.append(bookmark.title);
    }
    return planImport(present, incoming, titles);
}

// Which folder to bring in when the bookmarks lie in several: -1 for all of
// them, nothing when the user cancels.
std::optional<qsizetype> chooseFolder(Dialogs &dialogs, const QString &caption,
                                      const std::vector<FolderOfBookmarks> &folders, qsizetype total)
{
    QStringList choices{QStringLiteral("Tous les dossiers (%1)").arg(counted(total, "adresse", "adresses"))};
    for (const FolderOfBookmarks &folder : folders)
        choices << QStringLiteral("%1 (%2)").arg(folderPathText(folder.folders),
                                                 counted(folder.count, "adresse", "adresses"));
    const std::optional<int> chosen = dialogs.chooseItem(
        QStringLiteral("Importer des favoris"),
        QStringLiteral("Quels favoris ajouter à la rubrique « %1 » ?").arg(caption), choices);
    if (!chosen || *chosen < 0 || *chosen >= choices.size())
        return std::nullopt;
    return qsizetype(*chosen) - 1;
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
        const QStringList &addresses = category.list->addresses().items();
        QStringList names;
        if (names_.count() > 0) {
            names.reserve(addresses.size());
            for (const QString &address : addresses)
                names.append(names_.name(address));
        }
        folders.push_back({categoryName(int(&category - categories_.data())), addresses, std::move(names)});
        count += addresses.size();
    }
    qsizetype scripts = 0;
    const ReplaceResult written = busy([&] {
        return replaceFileWith(*chosen, [&](QIODevice &file) { return writeBrowserBookmarks(folders, file, &scripts); });
    });
    switch (written) {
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
    if (reader_)
        return; // one read beside the window at a time
    const std::vector<BrowserProfile> profiles = findBrowserProfiles(QProcess::systemEnvironment());
    QStringList choices{QStringLiteral("Un fichier de favoris exporté par un navigateur (HTML)…")};
    for (const BrowserProfile &profile : profiles)
        choices << QStringLiteral("%1 — %2 (%3)").arg(profile.browser, profile.name, shownPath(profile.folder));
    const QString caption = categoryName(row);
    const std::optional<int> chosen = dialogs_.chooseItem(
        QStringLiteral("Importer des favoris"),
        QStringLiteral("D'où viennent les favoris à ajouter à la rubrique « %1 » ?").arg(caption), choices);
    if (!chosen || *chosen < 0 || *chosen >= choices.size())
        return;

    if (*chosen == 0) {
        if (importDialog_.title.isEmpty())
            importDialog_ = {.title = QStringLiteral("Importer un fichier de favoris"),
                             .startPath = QDir::homePath(),
                             .fileName = QString(),
                             .filters = kBookmarkFilters};
        const std::optional<QString> file = dialogs_.openFile(importDialog_);
        if (!file)
            return;
        const QString source = *file;
        importBesideWindow(row, source, [source](const ReadingBound &bound) { return readBookmarkFileAt(source, bound); });
        return;
    }
    const BrowserProfile profile = profiles[std::size_t(*chosen - 1)];
    importBesideWindow(row, profile.folder, [profile](const ReadingBound &bound) {
        return profile.kind == BrowserProfile::Kind::firefox
                   ? readFirefoxBookmarks(profile.folder, bound)
                   : readChromiumBookmarksAt(QDir(profile.folder).filePath(QStringLiteral("Bookmarks")), bound);
    });
}

// The read and the sorting out of duplicates run on a thread of their own,
// bounded in time and stopped by « Annuler », Escape, a close or the end of
// the session; the window paints and answers meanwhile. Nothing is added
// before the user says yes, on the window's thread.
void TForm1::importBesideWindow(int row, const QString &source,
                                std::function<BookmarkReading(const ReadingBound &)> read)
{
    struct Outcome {
        BookmarkProblem problem = BookmarkProblem::none;
        ImportPlan plan; // of every folder
        // Kept only when there are folders to choose from, for the one chosen.
        std::vector<FolderOfBookmarks> folders;
        std::vector<Bookmark> bookmarks;
    };
    auto outcome = std::make_shared<Outcome>();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const QStringList present = categories_[row].list->addresses().items();
    importStop_ = stop;
    runBesideWindow(
        [read = std::move(read), present, stop, outcome] {
            const ReadingBound bound(kMaxReadingTime, stop.get());
            BookmarkReading reading = read(bound);
            if (reading.problem != BookmarkProblem::none) {
                outcome->problem = reading.problem;
                return;
            }
            // A folder of queries alone is no folder to offer, nor counted.
            std::erase_if(reading.bookmarks, [](const Bookmark &bookmark) { return !isIncomingAddress(bookmark.address); });
            outcome->plan = planOf(present, reading.bookmarks);
            outcome->folders = foldersHoldingBookmarks(reading.bookmarks);
            if (!outcome->folders.empty())
                outcome->bookmarks = std::move(reading.bookmarks);
        },
        [this, row, source, present, outcome] {
            importStop_.reset();
            if (outcome->problem == BookmarkProblem::none && !outcome->folders.empty()) {
                const std::optional<qsizetype> folder = chooseFolder(dialogs_, categoryName(row), outcome->folders,
                                                                     qsizetype(outcome->bookmarks.size()));
                if (!folder)
                    return;
                if (*folder >= 0) {
                    // That folder's plan beside the window too: a million
                    // bookmarks take a moment. Its sub-folders come with it,
                    // flattened: nothing more to choose.
                    auto kept = std::make_shared<std::vector<Bookmark>>(std::move(outcome->bookmarks));
                    const QStringList chosen = outcome->folders[std::size_t(*folder)].folders;
                    importBesideWindow(row, source, [kept, chosen](const ReadingBound &) {
                        BookmarkReading reading;
                        for (Bookmark &bookmark : *kept) {
                            if (inFolder(bookmark, chosen)) {
                                bookmark.folders.clear();
                                reading.bookmarks.push_back(std::move(bookmark));
                            }
                        }
                        kept->clear();
                        return reading;
                    });
                    return;
                }
            }
            importAnswered(row, source, present, outcome->problem, outcome->plan);
        },
        BesideWork::import);
    importProgress_ = new ImportProgressBox(this);
    connect(importProgress_, &ImportProgressBox::cancelled, this, &TForm1::abandonImport);
    importProgress_->show();
}

void TForm1::abandonImport()
{
    if (!importing() || readerAbandoned_)
        return;
    readerAbandoned_ = true;
    if (importStop_)
        importStop_->store(true);
    importStop_.reset();
    if (importProgress_)
        importProgress_->hide();
}

void TForm1::importAnswered(int row, const QString &source, const QStringList &present, BookmarkProblem problem,
                            const ImportPlan &plan)
{
    if (problem != BookmarkProblem::none) {
        if (const QString why = bookmarkProblemText(problem, source); !why.isEmpty())
            dialogs_.showMessage(why);
        return;
    }
    AddressList &list = categories_[row].list->addresses();
    const QString caption = categoryName(row);
    // What is left out, and why: already in the category, or repeated in
    // what came.
    const QString already = leftOutLine(plan.alreadyInCategory, "1 doublon déjà dans la rubrique ne sera pas ajouté.",
                                        "%1 doublons déjà dans la rubrique ne seront pas ajoutés.");
    const QString repeated =
        leftOutLine(plan.repeatedInSource, "1 adresse répétée dans la source ne sera ajoutée qu'une fois.",
                    "%1 adresses répétées dans la source ne seront ajoutées qu'une fois.");
    if (plan.added.isEmpty()) {
        dialogs_.showMessage(
            QStringLiteral("Aucune nouvelle adresse à ajouter à la rubrique « %1 ».").arg(caption) +
            (plan.alreadyInCategory
                 ? QStringLiteral("\r%1 déjà dans la rubrique.")
                       .arg(counted(plan.alreadyInCategory, "doublon", "doublons"))
                 : QString()));
        return;
    }
    if (!dialogs_.confirm(QStringLiteral("Ajouter %1 à la rubrique « %2 » ?")
                              .arg(counted(plan.added.size(), "adresse", "adresses"), caption) +
                          already + repeated))
        return;
    recordReplacement(row, QStringLiteral("l'import dans « %1 »").arg(caption), [&] {
        busy([&] {
            QStringList added = plan.added;
            // Filed meanwhile by the user, while the import read: not twice.
            if (!list.items().isSharedWith(present)) {
                const QSet<QString> now(list.items().cbegin(), list.items().cend());
                added.removeIf([&](const QString &address) { return now.contains(address); });
            }
            list.appendAll(added);
            // Those added and those the category held: a name given before stays.
            for (auto name = plan.names.cbegin(); name != plan.names.cend(); ++name)
                nameArrived(name.key(), name.value());
            // A sorted category takes them at their alphabetical places.
            if (ui_->CheckTri->isChecked()) {
                list.setSorted(false);
                list.setSorted(true);
            }
            return 0;
        });
    });
}

} // namespace lantrove
