#pragma once

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <vector>

namespace lantrove {

// One bookmark brought in from a browser: the titles of the folders that
// hold it, from the top (the browser's own top folders by the names it
// shows), its title as the browser shows it, and its address. Bookmarks of
// one folder share one list of folders.
struct Bookmark {
    QStringList folders;
    QString title;
    QString address;
};

// Why bookmarks could not be brought in.
// cancelled and tooSlow come from the reading's bound.
enum class BookmarkProblem { none, unreadable, tooLarge, notBookmarks, damaged, tooDeep, tooMany, cancelled, tooSlow };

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

// The longest a reading may take; a real file or database of a million
// bookmarks takes a few seconds.
inline constexpr std::chrono::milliseconds kMaxReadingTime = std::chrono::seconds(30);

// What ends a reading before its end: the user's cancel, told from another
// thread, or its time. The readers ask it every so many steps.
class ReadingBound {
public:
    explicit ReadingBound(std::chrono::milliseconds time = kMaxReadingTime,
                          const std::atomic<bool> *cancelled = nullptr)
        : deadline_(time), cancelled_(cancelled)
    {
    }

    // none while the reading may go on, else cancelled or tooSlow.
    BookmarkProblem reached() const
    {
        if (cancelled_ && cancelled_->load(std::memory_order_relaxed))
            return BookmarkProblem::cancelled;
        return deadline_.hasExpired() ? BookmarkProblem::tooSlow : BookmarkProblem::none;
    }

    // The same, asked only every kStepsBetweenLooks calls: a clock read per
    // step would cost more than the step.
    BookmarkProblem reachedAfterStep(qsizetype &steps) const
    {
        return ++steps % kStepsBetweenLooks == 0 ? reached() : BookmarkProblem::none;
    }

    static constexpr qsizetype kStepsBetweenLooks = 1024;

private:
    QDeadlineTimer deadline_;
    const std::atomic<bool> *cancelled_;
};

// Reads the file at the path, a regular file of no more than
// kMaxBookmarkFileBytes (a pipe or a device would hold the read), and hands
// its bytes to the reader of its format.
BookmarkReading readBookmarksAt(const QString &path,
                                BookmarkReading (*read)(QByteArrayView bytes, const ReadingBound &bound),
                                const ReadingBound &bound);

// The French message for a reading that failed: nothing was added; none
// for a reading the user cancelled.
QString bookmarkProblemText(BookmarkProblem problem, const QString &path);

} // namespace lantrove
