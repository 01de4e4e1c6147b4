// A Chromium-family profile's Bookmarks file as an import reads it.
#include "check.h"
#include "bookmarks/chromiumbookmarks.h"

using namespace lantrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const BookmarkReading reading = readChromiumBookmarks(fuzzing::bytesOf(data, size));
    if (reading.problem != BookmarkProblem::none)
        FUZZ_CHECK(reading.bookmarks.empty());
    FUZZ_CHECK(reading.bookmarks.size() <= std::size_t(kMaxBookmarks));
    // Its folders lie within the bound of depth.
    for (const Bookmark &bookmark : reading.bookmarks)
        FUZZ_CHECK(int(bookmark.folders.size()) <= kMaxFolderDepth);
    return 0;
}
