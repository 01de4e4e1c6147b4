// The bookmark readers against inputs built to cost: a time that grows with
// the size, never faster, and a reading that stops at its bound.
#include "bookmarks/bookmarkfile.h"
#include "bookmarks/chromiumbookmarks.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

using namespace lantrove;

namespace {

QByteArray fileWithAddress(const QByteArray &address)
{
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"" + address + "\">x</A>\n</DL><p>\n";
}

QByteArray manyBookmarksFile(int count)
{
    QByteArray bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < count; ++i)
        bytes += "<DT><A HREF=\"https://n.example/" + QByteArray::number(i) + "\">n</A>\n";
    return bytes + "</DL><p>\n";
}

QByteArray manyBookmarksJson(int count)
{
    QByteArray bytes = R"({"roots":{"bookmark_bar":{"type":"folder","name":"b","children":[)";
    for (int i = 0; i < count; ++i)
        bytes += (i ? "," : "") + QByteArray(R"({"type":"url","url":"https://n.example/)") +
                 QByteArray::number(i) + "\"}";
    return bytes + "]}}}";
}

} // namespace

// Each of these took minutes when the ";" was looked for to the end of the
// text at every "&"; linear, each reads in well under a second.
TEST(BookmarkBounds, AmpersandsWithoutSemicolonReadInLinearTime)
{
    const qsizetype size = 8 * 1024 * 1024;
    const struct {
        const char *name;
        QByteArray address;
    } cases[] = {
        {"&", QByteArray(size, '&')},
        {"&#", QByteArray("&#").repeated(size / 2)},
        {"&amp", QByteArray("&amp").repeated(size / 4)},
        {"&, then a ; at the end", QByteArray(size, '&') + ';'},
    };
    for (const auto &c : cases) {
        QElapsedTimer took;
        took.start();
        const BookmarkReading reading = readBookmarkFile(fileWithAddress(c.address));
        std::cout << "[ measured ] 8 MB of " << c.name << ": " << took.elapsed() << " ms\n";
        EXPECT_LT(took.elapsed(), 10000) << c.name;
        ASSERT_EQ(reading.problem, BookmarkProblem::none) << c.name;
        ASSERT_EQ(reading.bookmarks.size(), 1u) << c.name;
        EXPECT_EQ(reading.bookmarks[0].address.size(), c.address.size()) << c.name;
    }
}

// The longest entity name read is ten characters, ";" aside.
TEST(BookmarkBounds, AnEntityIsReadUpToItsLongestName)
{
    const struct {
        QByteArray address;
        QString read;
    } cases[] = {
        {"a&#x000041;b", "aAb"},
        {"a&#000000065;b", "aAb"},
        {"a&#0000000065;b", "a&#0000000065;b"},
        {"a&quot&amp;", "a&quot&"},
        {"&&&amp;", "&&&"},
    };
    for (const auto &c : cases) {
        const BookmarkReading reading = readBookmarkFile(fileWithAddress(c.address));
        ASSERT_EQ(reading.bookmarks.size(), 1u) << c.address.constData();
        EXPECT_EQ(reading.bookmarks[0].address, c.read) << c.address.constData();
    }
}

// A cancel told from elsewhere, or the time spent: the reading stops with
// nothing, and says which.
TEST(BookmarkBounds, EachReaderStopsAtItsBound)
{
    const QByteArray html = manyBookmarksFile(20000);
    const QByteArray json = manyBookmarksJson(20000);
    const std::atomic<bool> cancelled{true};
    const struct {
        const char *name;
        std::function<BookmarkReading(const ReadingBound &)> read;
    } readers[] = {
        {"HTML", [&](const ReadingBound &bound) { return readBookmarkFile(html, bound); }},
        {"Chromium", [&](const ReadingBound &bound) { return readChromiumBookmarks(json, bound); }},
    };
    for (const auto &reader : readers) {
        EXPECT_EQ(reader.read(ReadingBound()).bookmarks.size(), 20000u) << reader.name;
        const BookmarkReading stopped = reader.read(ReadingBound(kMaxReadingTime, &cancelled));
        EXPECT_EQ(stopped.problem, BookmarkProblem::cancelled) << reader.name;
        EXPECT_TRUE(stopped.bookmarks.empty()) << reader.name;
        const BookmarkReading late = reader.read(ReadingBound(std::chrono::milliseconds(0)));
        EXPECT_EQ(late.problem, BookmarkProblem::tooSlow) << reader.name;
        EXPECT_TRUE(late.bookmarks.empty()) << reader.name;
    }
    EXPECT_EQ(bookmarkProblemText(BookmarkProblem::cancelled, QStringLiteral("/f.html")), QString());
    EXPECT_EQ(bookmarkProblemText(BookmarkProblem::tooSlow, QStringLiteral("/f.html")),
              QStringLiteral("La lecture des favoris de /f.html a pris trop de temps (plus de 30 secondes).\r"
                             "Aucune adresse n'a été ajoutée."));
}

// A pipe by the file's name would hold the read until something writes.
TEST(BookmarkBounds, APipeIsNoFileToRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("favoris.html"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(readBookmarkFileAt(pipe).problem, BookmarkProblem::unreadable);
    EXPECT_EQ(readChromiumBookmarksAt(pipe).problem, BookmarkProblem::unreadable);
}
