#include "bookmarks/chromiumbookmarks.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace lantrove;

namespace {

// The shape of the file Chromium writes (checksum, ids, dates, guids).
const QByteArray kBookmarks = R"json({
   "checksum": "0a1b",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13300000000000000", "guid": "1", "id": "5", "name": "Un",
            "type": "url", "url": "https://one.example/"
         }, {
            "children": [ {
               "id": "7", "name": "Deux", "type": "url", "url": "https://two.example/?a=1&b=2"
            } ],
            "id": "6", "name": "Dossier é", "type": "folder"
         }, {
            "id": "8", "name": "Trois", "type": "url", "url": "https://three.example/"
         } ],
         "id": "1", "name": "Bookmarks bar", "type": "folder"
      },
      "other": {
         "children": [ { "id": "9", "name": "Quatre", "type": "url", "url": "javascript:alert(1)" } ],
         "id": "2", "name": "Autres favoris", "type": "folder"
      },
      "synced": { "children": [ ], "id": "3", "name": "Favoris sur mobile", "type": "folder" },
      "workspace": { "children": [ { "name": "  Cinq ", "type": "url", "url": "https://five.example/" } ],
                     "name": "Ailleurs", "type": "folder" }
   },
   "version": 1
})json";

QByteArray nested(int depth)
{
    QByteArray json = R"({"roots":{"bookmark_bar":)";
    for (int i = 0; i < depth; ++i)
        json += R"({"type":"folder","name":"f","children":[)";
    json += R"({"type":"url","url":"https://deep.example/"})";
    for (int i = 0; i < depth; ++i)
        json += "]}";
    return json + "}}";
}

} // namespace

// The roots by the names the browser shows, whatever language wrote them;
// another root by its own.
TEST(ChromiumBookmarks, ReadsTheBarThenTheOthersInOrderWithTitlesAndFolders)
{
    const BookmarkReading reading = readChromiumBookmarks(kBookmarks);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    std::vector<std::tuple<QString, QString, QString>> found;
    for (const Bookmark &bookmark : reading.bookmarks)
        found.emplace_back(bookmark.folders.join(u'/'), bookmark.title, bookmark.address);
    const std::vector<std::tuple<QString, QString, QString>> expected{
        {"Barre de favoris", "Un", "https://one.example/"},
        {"Barre de favoris/Dossier é", "Deux", "https://two.example/?a=1&b=2"},
        {"Barre de favoris", "Trois", "https://three.example/"},
        {"Autres favoris", "Quatre", "javascript:alert(1)"},
        {"Ailleurs", "Cinq", "https://five.example/"},
    };
    EXPECT_EQ(found, expected);
}

TEST(ChromiumBookmarks, DamagedOrHostileFilesGiveTheirProblem)
{
    const struct {
        const char *name;
        QByteArray bytes;
        BookmarkProblem problem;
    } cases[] = {
        {"cut short", kBookmarks.left(kBookmarks.size() / 2), BookmarkProblem::damaged},
        {"NUL byte", QByteArray(kBookmarks).replace("Trois", QByteArray("Tr\0is", 5)), BookmarkProblem::damaged},
        {"no roots", R"({"version":1})", BookmarkProblem::notBookmarks},
        {"not an object", "[1,2]", BookmarkProblem::notBookmarks},
        {"too deep for us", nested(kMaxFolderDepth + 1), BookmarkProblem::tooDeep},
        {"too deep for the parser", nested(5000), BookmarkProblem::tooDeep},
        {"huge", QByteArray(kMaxBookmarkFileBytes + 1, ' '), BookmarkProblem::tooLarge},
    };
    for (const auto &c : cases) {
        const BookmarkReading reading = readChromiumBookmarks(c.bytes);
        EXPECT_EQ(reading.problem, c.problem) << c.name;
        EXPECT_TRUE(reading.bookmarks.empty()) << c.name;
    }
}
