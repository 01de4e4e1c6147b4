#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QByteArrayView>
#include <QString>

namespace lantrove {

// The bookmarks of a Chromium-family profile (its "Bookmarks" file, JSON):
// the bookmark bar, the other bookmarks, the mobile ones, then any other
// root, each folder's entries in order, each with its name and its folders
// (the three roots by the French names the browser shows). notBookmarks without its "roots";
// damaged when the JSON does not parse or holds a NUL byte; cancelled or
// tooSlow when the bound is reached.
BookmarkReading readChromiumBookmarks(QByteArrayView bytes, const ReadingBound &bound = ReadingBound());
BookmarkReading readChromiumBookmarksAt(const QString &path, const ReadingBound &bound = ReadingBound());

} // namespace lantrove
