#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace lantrove {

// One bookmark brought in from a browser: its folder's title and its address.
struct Bookmark {
    QString folder;
    QString address;
};

// Why bookmarks could not be brought in.
enum class BookmarkProblem { none, unreadable, tooLarge, notBookmarks, damaged, tooDeep, tooMany };

// Every bookmark of a file or database, in the browser's order with its
// folders flattened, or the problem that stopped the reading (then none).
struct BookmarkReading {
    std::vector<Bookmark> bookmarks;
    BookmarkProblem problem = BookmarkProblem::none;

    static BookmarkReading failed(BookmarkProblem problem) { return {{}, problem}; }
};

// Bounds that keep a hostile file from holding the window or its memory;
// far beyond what any browser writes.
inline constexpr qint64 kMaxBookmarkFileBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kMaxBookmarks = 1'000'000;
inline constexpr int kMaxFolderDepth = 100;

// Reads the file at the path, no further than kMaxBookmarkFileBytes, and
// hands its bytes to the reader of its format.
BookmarkReading readBookmarksAt(const QString &path, BookmarkReading (*read)(QByteArrayView bytes));

// The French message for a reading that failed: nothing was added.
QString bookmarkProblemText(BookmarkProblem problem, const QString &path);

} // namespace lantrove
