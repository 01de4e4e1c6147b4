#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lantrove {

// A folder, by its titles from the top, and how many bookmarks it holds with
// those of its sub-folders. The top itself (no folder) holds only its own.
struct FolderOfBookmarks {
    QStringList folders;
    qsizetype count = 0;
};

// The folders a user may bring in apart from the rest: each one that holds
// bookmarks, itself or below, in the order of its first one; none that holds
// them all, which is what bringing everything does.
std::vector<FolderOfBookmarks> foldersHoldingBookmarks(const std::vector<Bookmark> &bookmarks);

// Whether a bookmark lies in that folder or below it.
bool inFolder(const Bookmark &bookmark, const QStringList &folders);

// A folder as a person reads it: « Barre personnelle › Cuisine ».
QString folderPathText(const QStringList &folders);

} // namespace lantrove
