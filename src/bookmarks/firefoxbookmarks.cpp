#include "bookmarks/firefoxbookmarks.h"

#include "capture/sources/firefoxplaces.h"
#include "bookmarks/placescopy.h"
#include "capture/sources/sqlitebound.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <algorithm>

namespace lantrove {

namespace {

// One row more than the bound tells that the bound is passed.
const QString kEntries = QStringLiteral(
    "SELECT b.id, b.parent, b.type, b.position, COALESCE(b.title, ''), COALESCE(p.url, ''), "
    "COALESCE(b.guid, '') FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk LIMIT %1");

enum EntryType { kBookmark = 1, kFolder = 2 };

struct Entry {
    qint64 id;
    qint64 parent;
    int type;
    qint64 position;
    QString title;
    QString url;
    QString guid;
};

// Every entry of the bookmarks table, or why there is none: notBookmarks
// when the database is none, tooMany beyond the bound, or the reading's
// bound reached (within SQLite's steps too).
BookmarkProblem entriesOf(const QString &database, const ReadingBound &bound, std::vector<Entry> &entries)
{
    const QString name = QStringLiteral("lantrove-firefox-bookmarks-") + QUuid::createUuid().toString();
    BookmarkProblem problem = BookmarkProblem::notBookmarks;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(database);
        if (connection.open()) {
            const SqliteBound held(connection, [&bound] { return bound.reached() != BookmarkProblem::none; });
            QSqlQuery query(connection);
            query.setForwardOnly(true);
            if (!held.holds())
                problem = BookmarkProblem::unreadable; // no bound, no read
            else if (query.exec(kEntries.arg(kMaxBookmarks * 2 + 1))) {
                problem = BookmarkProblem::none;
                qsizetype steps = 0;
                while (query.next()) {
                    if (entries.size() >= std::size_t(kMaxBookmarks) * 2) {
                        problem = BookmarkProblem::tooMany;
                        break;
                    }
                    if (const BookmarkProblem stop = bound.reachedAfterStep(steps); stop != BookmarkProblem::none) {
                        problem = stop;
                        break;
                    }
                    entries.push_back({query.value(0).toLongLong(), query.value(1).toLongLong(),
                                       query.value(2).toInt(), query.value(3).toLongLong(),
                                       query.value(4).toString(), query.value(5).toString(),
                                       query.value(6).toString()});
                }
            }
            // A step that the bound stopped ends the rows as an error would.
            if (const BookmarkProblem stop = bound.reached(); stop != BookmarkProblem::none)
                problem = stop;
            query.finish();
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// The browser's own top folders, by the names it shows; the database keeps
// other titles for them.
QString shownTitle(const Entry &folder)
{
    static const std::pair<QStringView, QStringView> kRoots[] = {
        {u"menu________", u"Menu des marque-pages"},
        {u"toolbar_____", u"Barre personnelle"},
        {u"unfiled_____", u"Autres marque-pages"},
        {u"mobile______", u"Marque-pages des appareils mobiles"},
    };
    for (const auto &[guid, title] : kRoots) {
        if (folder.guid == guid)
            return title.toString();
    }
    return folder.title.trimmed();
}

// The tree walked from its root, depth first in each folder's order, each
// folder with its titles from the top; a folder reached twice (a loop in a
// damaged database) is walked once.
BookmarkReading flatten(const std::vector<Entry> &entries, const ReadingBound &bound)
{
    QHash<qint64, std::vector<const Entry *>> children;
    const Entry *root = nullptr;
    for (const Entry &entry : entries) {
        if (entry.guid == u"root________" || (!root && entry.parent == 0 && entry.type == kFolder))
            root = &entry;
        children[entry.parent].push_back(&entry);
    }
    if (!root)
        return BookmarkReading::failed(BookmarkProblem::notBookmarks);
    for (auto &list : children) {
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry *a, const Entry *b) { return a->position < b->position; });
    }
    BookmarkReading reading;
    QSet<qint64> walked;
    struct Waiting {
        const Entry *entry;
        int depth;
        QStringList folders; // of the folder that holds it
    };
    std::vector<Waiting> stack{{root, 0, {}}};
    qsizetype steps = 0;
    while (!stack.empty()) {
        if (const BookmarkProblem stop = bound.reachedAfterStep(steps); stop != BookmarkProblem::none)
            return BookmarkReading::failed(stop);
        auto [entry, depth, folders] = std::move(stack.back());
        stack.pop_back();
        if (entry->type == kBookmark) {
            if (entry->url.isEmpty() || entry->url.startsWith(u"place:"))
                continue;
            if (reading.bookmarks.size() >= std::size_t(kMaxBookmarks))
                return BookmarkReading::failed(BookmarkProblem::tooMany);
            reading.bookmarks.push_back({std::move(folders), entry->title.trimmed(), entry->url});
            continue;
        }
        if (entry->type != kFolder || entry->guid == u"tags________" || walked.contains(entry->id))
            continue;
        if (depth > kMaxFolderDepth)
            return BookmarkReading::failed(BookmarkProblem::tooDeep);
        walked.insert(entry->id);
        // The root is no folder a person sees.
        if (entry != root)
            folders.append(shownTitle(*entry));
        const std::vector<const Entry *> &inside = children.value(entry->id);
        for (auto child = inside.rbegin(); child != inside.rend(); ++child)
            stack.push_back({*child, depth + 1, folders});
    }
    return reading;
}

} // namespace

BookmarkReading readFirefoxBookmarks(const QString &profileFolder, const ReadingBound &bound, qint64 maxBytes)
{
    const QDir profile(profileFolder);
    const qint64 bytes = placesBytes(profile);
    if (bytes < 0)
        return BookmarkReading::failed(BookmarkProblem::unreadable);
    if (bytes > maxBytes)
        return BookmarkReading::failed(BookmarkProblem::tooLarge);
    // A copy caught while the browser takes in its log may not read: once
    // more. The copy goes with its folder on every way out of this block.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTemporaryDir copy;
        if (!copy.isValid())
            return BookmarkReading::failed(BookmarkProblem::unreadable);
        if (const BookmarkProblem problem = copyPlacesWithin(profile, QDir(copy.path()), bound);
            problem != BookmarkProblem::none)
            return BookmarkReading::failed(problem);
        std::vector<Entry> entries;
        const BookmarkProblem problem = entriesOf(QDir(copy.path()).filePath(kPlacesDatabase), bound, entries);
        if (problem == BookmarkProblem::none)
            return flatten(entries, bound);
        if (problem != BookmarkProblem::notBookmarks)
            return BookmarkReading::failed(problem);
    }
    return BookmarkReading::failed(BookmarkProblem::notBookmarks);
}

} // namespace lantrove
