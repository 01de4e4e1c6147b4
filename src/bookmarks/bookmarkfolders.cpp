#include "bookmarks/bookmarkfolders.h"

#include <QHash>

namespace lantrove {

std::vector<FolderOfBookmarks> foldersHoldingBookmarks(const std::vector<Bookmark> &bookmarks)
{
    std::vector<FolderOfBookmarks> found;
    QHash<QStringList, std::size_t> index;
    const QStringList *last = nullptr;
    std::size_t lastAt = 0;
    for (const Bookmark &bookmark : bookmarks) {
        // Neighbours mostly share their folder, and its list: no lookup.
        if (!last || bookmark.folders != *last) {
            auto at = index.constFind(bookmark.folders);
            if (at == index.cend()) {
                at = index.insert(bookmark.folders, found.size());
                found.push_back({bookmark.folders, 0});
            }
            lastAt = *at;
            last = &bookmark.folders;
        }
        ++found[lastAt].count;
    }
    return found;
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
