#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QString>

namespace lantrove {

// The most of a profile's places database (with its write-ahead log) that an
// import copies.
inline constexpr qint64 kMaxPlacesBytes = 512 * 1024 * 1024;

// The bookmarks of the Firefox profile in this folder (places.sqlite), read
// from a copy, since the running browser holds the database and writes it
// meanwhile: the menu, the toolbar, the other and the mobile bookmarks, each
// folder's entries in order, each with its title and folders (the top ones
// by the French names the browser shows), without tags, separators and queries ("place:").
// unreadable without a database that can be copied, notBookmarks when the
// copy is no places database, tooLarge beyond maxBytes, cancelled or
// tooSlow when the bound is reached, in the copy as in SQLite's steps. The
// copy is removed before the reading returns.
BookmarkReading readFirefoxBookmarks(const QString &profileFolder, const ReadingBound &bound = ReadingBound(),
                                     qint64 maxBytes = kMaxPlacesBytes);

} // namespace lantrove
