#pragma once

#include "bookmarks/bookmarkreading.h"

#include <QByteArrayView>
#include <QString>

namespace lantrove {

// The bookmark file that browsers export (<!DOCTYPE NETSCAPE-Bookmark-file-1>):
// the address of every link, in order, each with its text as its title and
// the titles of the folders (H3) that hold it. UTF-8, or Windows-1252 when the bytes are no UTF-8.
// notBookmarks without the file's first line; damaged for NUL bytes, a tag,
// comment or folder left open (a file cut short); tooDeep, tooMany beyond
// the bounds; cancelled or tooSlow when the bound is reached. Its time grows
// with the file's size, never faster.
BookmarkReading readBookmarkFile(QByteArrayView bytes, const ReadingBound &bound = ReadingBound());

// The same from a file; tooLarge beyond kMaxBookmarkFileBytes, before
// anything is read.
BookmarkReading readBookmarkFileAt(const QString &path, const ReadingBound &bound = ReadingBound());

} // namespace lantrove
