#include "bookmarks/bookmarkfolders.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

Bookmark at(QStringList folders)
{
    return {std::move(folders), {}, QStringLiteral("https://x.example/")};
}

QStringList shown(const std::vector<FolderOfBookmarks> &folders)
{
    QStringList lines;
    for (const FolderOfBookmarks &folder : folders)
        lines << QStringLiteral("%1 (%2)").arg(folderPathText(folder.folders)).arg(folder.count);
    return lines;
}

} // namespace

// Each folder comes with its sub-folders; one that holds everything is
// bringing everything, and is not offered apart.
TEST(BookmarkFolders, AFolderCountsItsSubFoldersAndOneHoldingAllIsNoChoice)
{
    const QString bar = QStringLiteral("Barre personnelle"), food = QStringLiteral("Cuisine");
    const std::vector<Bookmark> bookmarks{at({}),           at({bar, food}), at({bar, food}),
                                          at({bar, QString()}), at({bar}),       at({QStringLiteral("Autres")})};
    const std::vector<FolderOfBookmarks> folders = foldersHoldingBookmarks(bookmarks);
    EXPECT_EQ(shown(folders), (QStringList{"Hors dossier (1)", "Barre personnelle (4)",
                                           "Barre personnelle › Cuisine (2)", "Barre personnelle › Sans titre (1)",
                                           "Autres (1)"}));
    const auto count = [&](const QStringList &folder) {
        return std::count_if(bookmarks.begin(), bookmarks.end(), [&](const Bookmark &b) { return inFolder(b, folder); });
    };
    EXPECT_EQ(count({}), 1);
    EXPECT_EQ(count({bar}), 4);
    EXPECT_EQ(count({bar, food}), 2);
    EXPECT_EQ(count({food}), 0);

    EXPECT_TRUE(foldersHoldingBookmarks({at({bar, food}), at({bar, food})}).empty());
    EXPECT_EQ(shown(foldersHoldingBookmarks({at({bar, food}), at({bar, QStringLiteral("Jardin")})})),
              (QStringList{"Barre personnelle › Cuisine (1)", "Barre personnelle › Jardin (1)"}));
}
