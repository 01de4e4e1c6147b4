// A browser's bookmark file (HTML) as an import reads it, and the same
// bookmarks written out for a browser and read again.
#include "check.h"
#include "bookmarks/browserbookmarks.h"
#include "export/scriptaddress.h"
#include "bookmarks/bookmarkfile.h"
#include "model/addressnames.h"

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

    // Out again, folder by folder, each named by its title: the file reads
    // back whole, with as many addresses in each folder as were not empty
    // nor scripts, no script, and each name as it is kept.
    std::vector<BookmarkFolder> folders;
    std::map<QStringList, std::size_t> folderOf;
    for (const Bookmark &bookmark : reading.bookmarks) {
        FUZZ_CHECK(int(bookmark.folders.size()) < kMaxFolderDepth);
        auto [at, added] = folderOf.try_emplace(bookmark.folders, folders.size());
        if (added)
            folders.push_back({bookmark.folders.join(u'/'), {}, {}});
        folders[at->second].addresses.append(bookmark.address);
        folders[at->second].names.append(bookmark.title);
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
    if (scripts == 0) {
        std::size_t at = 0;
        for (const BookmarkFolder &folder : folders) {
            for (qsizetype i = 0; i < folder.addresses.size(); ++i) {
                if (folder.addresses[i].isEmpty())
                    continue;
                const QString name = cleanName(folder.names[i]);
                FUZZ_CHECK(name.isEmpty() || again.bookmarks[at].title == name);
                ++at;
            }
        }
    }
    return 0;
}
