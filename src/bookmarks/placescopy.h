#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QDir>

namespace lantrove {

// A profile's places database and its write-ahead log, copied side by side
// into an empty folder (SQLite reads the log's committed pages over the
// database's while the browser keeps its own files locked and written), a
// piece at a time so that the bound stops a large copy. Only regular files
// are copied: a pipe or a device by that name would hold the copy for ever.
// none when copied, unreadable when a file cannot be, or the bound's problem.
BookmarkProblem copyPlacesWithin(const QDir &profile, const QDir &copy, const ReadingBound &bound);

} // namespace lantrove
