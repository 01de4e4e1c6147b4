#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lantrove {

// A folder that holds bookmarks of its own (those of its sub-folders are
// theirs), by its titles from the top.
struct FolderOfBookmarks {
    QStringList folders;
    qsizetype count = 0;
};

// Every folder that holds bookmarks, in the order of its first one.
std::vector<FolderOfBookmarks> foldersHoldingBookmarks(const std::vector<Bookmark> &bookmarks);

// A folder as a person reads it: « Barre personnelle › Cuisine ».
QString folderPathText(const QStringList &folders);

} // namespace lantrove
