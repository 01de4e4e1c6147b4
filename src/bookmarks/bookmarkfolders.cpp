#include "bookmarks/bookmarkfolders.h"

#include <QHash>

namespace lantrove {

std::vector<FolderOfBookmarks> foldersHoldingBookmarks(const std::vector<Bookmark> &bookmarks)
{
    std::vector<FolderOfBookmarks> found;
    QHash<QStringList, std::size_t> index;
    const auto counted = [&](const QStringList &folders, qsizetype count) {
        auto at = index.constFind(folders);
        if (at == index.cend()) {
            at = index.insert(folders, found.size());
            found.push_back({folders, 0});
        }
        found[*at].count += count;
    };
    // Neighbours mostly share their folder: a run of them is counted at once,
    // in that folder and each one above it.
    for (std::size_t first = 0; first < bookmarks.size();) {
        const QStringList &folders = bookmarks[first].folders;
        std::size_t end = first + 1;
        while (end < bookmarks.size() && bookmarks[end].folders == folders)
            ++end;
        const qsizetype run = qsizetype(end - first);
        if (folders.isEmpty())
            counted(folders, run);
        for (qsizetype depth = 1; depth <= folders.size(); ++depth)
            counted(folders.first(depth), run);
        first = end;
    }
    std::erase_if(found, [&](const FolderOfBookmarks &folder) { return folder.count == qsizetype(bookmarks.size()); });
    return found;
}

bool inFolder(const Bookmark &bookmark, const QStringList &folders)
{
    if (folders.isEmpty())
        return bookmark.folders.isEmpty();
    if (bookmark.folders.size() < folders.size())
        return false;
    return std::equal(folders.begin(), folders.end(), bookmark.folders.begin());
}

QString folderPathText(const QStringList &folders)
{
    if (folders.isEmpty())
        return QStringLiteral("Hors dossier");
    QStringList shown;
    shown.reserve(folders.size());
    for (const QString &title : folders)
        shown << (title.isEmpty() ? QStringLiteral("Sans titre") : title);
    return shown.join(QStringLiteral(" › "));
}

} // namespace lantrove
