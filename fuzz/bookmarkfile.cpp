// A browser's bookmark file (HTML) as an import reads it, and the same
// bookmarks written out for a browser and read again.
#include "check.h"
#include "bookmarks/browserbookmarks.h"
#include "export/scriptaddress.h"
#include "bookmarks/bookmarkfile.h"

#include <map>

using namespace lantrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const BookmarkReading reading = readBookmarkFile(fuzzing::bytesOf(data, size));
    if (reading.problem != BookmarkProblem::none) {
        FUZZ_CHECK(reading.bookmarks.empty());
        return 0;
    }
    FUZZ_CHECK(reading.bookmarks.size() <= std::size_t(kMaxBookmarks));

    // Out again, folder by folder: the file reads back whole, with as many
    // addresses in each folder as were not empty nor scripts, and no script.
    std::vector<BookmarkFolder> folders;
    std::map<QString, std::size_t> folderOf;
    for (const Bookmark &bookmark : reading.bookmarks) {
        auto [at, added] = folderOf.try_emplace(bookmark.folder, folders.size());
        if (added)
            folders.push_back({bookmark.folder, {}});
        folders[at->second].addresses.append(bookmark.address);
    }
    // Escaped, an address of "&" grows five times: past the reader's size
    // bound, the file is refused whole.
    qsizetype scripts = 0;
    const QByteArray exported = browserBookmarksFile(folders, &scripts);
    const BookmarkReading again = readBookmarkFile(exported);
    if (exported.size() > kMaxBookmarkFileBytes) {
        FUZZ_CHECK(again.problem == BookmarkProblem::tooLarge);
        return 0;
    }
    FUZZ_CHECK(again.problem == BookmarkProblem::none);
    for (const Bookmark &bookmark : again.bookmarks)
        FUZZ_CHECK(!runsScript(bookmark.address));
    std::size_t written = 0;
    for (const BookmarkFolder &folder : folders) {
        for (const QString &address : folder.addresses)
            written += address.isEmpty() ? 0 : 1;
    }
    FUZZ_CHECK(again.bookmarks.size() == written - std::size_t(scripts));
    return 0;
}
