#include "bookmarks/browserbookmarks.h"
#include "export/scriptaddress.h"
#include "bookmarks/bookmarkfile.h"

#include "model/addressnames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace lantrove;

namespace {

// As browsers write it: folders in folders, entities, a comment, attribute
// forms of every kind, tags in both cases, a separator.
const QByteArray kExported = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>
<DL><p>
    <DT><A HREF="https://top.example/" ADD_DATE="1">Top</A>
    <DT><H3 ADD_DATE="1">Outils &amp; <b>docs</b></H3>
    <DL><p>
        <DT><A HREF="https://a.example/?x=1&amp;y=&#50;&#x33;" ICON="data:image/png;base64,AAA">A &lt;1&gt;</A>
        <HR>
        <dt><a href='https://b.example/it"s' tags="z">B</a>
        <DT><H3>Café Deep</H3>
        <DL><p>
            <DT><A add_date=2 HREF=https://c.example/c>C</A>
        </DL><p>
        <DT><A TITLE="HREF=no" HREF = "https://d.example/">D</A>
    </DL><p>
    <DT><A HREF="place:sort=8&amp;maxResults=10">Most visited</A>
    <DT><A NAME="no-href">Anchor</A>
</DL><p>
)";

// Each bookmark as its folders from the top (joined by "/"), its title and
// its address.
using Read = std::vector<std::tuple<QString, QString, QString>>;

Read read(const BookmarkReading &reading)
{
    Read found;
    for (const Bookmark &bookmark : reading.bookmarks)
        found.emplace_back(bookmark.folders.join(u'/'), bookmark.title, bookmark.address);
    return found;
}

QByteArray nested(int depth)
{
    QByteArray bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n";
    for (int i = 0; i < depth; ++i)
        bytes += "<DT><H3>f</H3><DL><p>\n";
    bytes += "<DT><A HREF=\"https://deep.example/\">x</A>\n";
    for (int i = 0; i < depth; ++i)
        bytes += "</DL><p>\n";
    return bytes;
}

} // namespace

TEST(BookmarkFile, ReadsEveryLinkInOrderWithItsTitleAndFolders)
{
    const BookmarkReading reading = readBookmarkFile(kExported);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    const Read expected{
        {"", "Top", "https://top.example/"},
        {"Outils & <b>docs</b>", "A <1>", "https://a.example/?x=1&y=23"},
        {"Outils & <b>docs</b>", "B", "https://b.example/it\"s"},
        {"Outils & <b>docs</b>/Café Deep", "C", "https://c.example/c"},
        {"Outils & <b>docs</b>", "D", "https://d.example/"},
        {"", "Most visited", "place:sort=8&maxResults=10"},
    };
    EXPECT_EQ(read(reading), expected);
}

// The title is the text up to the next tag, whatever follows or lacks.
TEST(BookmarkFile, ATitleEndsAtTheNextTag)
{
    const struct {
        const char *link;
        const char *title;
    } cases[] = {
        {"<A HREF=\"https://x/\">  « Recettes » d&apos;été\n  </A>", "« Recettes » d'été"},
        {"<A HREF=\"https://x/\"></A>", ""},
        {"<A HREF=\"https://x/\">Sans fin\n<DT><A HREF=\"https://y/\">Y</A>", "Sans fin"},
        {"<A HREF=\"https://x/\">Gras <b>ici</b></A>", "Gras"},
    };
    for (const auto &c : cases) {
        const BookmarkReading reading = readBookmarkFile(
            "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT>" + QByteArray(c.link) + "</DL>");
        ASSERT_EQ(reading.problem, BookmarkProblem::none) << c.link;
        ASSERT_FALSE(reading.bookmarks.empty()) << c.link;
        EXPECT_EQ(reading.bookmarks[0].title, QString::fromUtf8(c.title)) << c.link;
    }
}

TEST(BookmarkFile, DamagedOrHostileFilesGiveTheirProblemAndNoBookmark)
{
    QByteArray cut = kExported;
    cut.truncate(kExported.indexOf("<DT><H3>Caf"));
    QByteArray withNul = kExported;
    withNul.insert(kExported.indexOf("https://top"), '\0');
    const struct {
        const char *name;
        QByteArray bytes;
        BookmarkProblem problem;
    } cases[] = {
        {"not a bookmark file", "<html><body><a href=\"https://x/\">x</a></body></html>", BookmarkProblem::notBookmarks},
        {"empty", "", BookmarkProblem::notBookmarks},
        {"cut short", cut, BookmarkProblem::damaged},
        {"cut inside a tag", kExported.left(kExported.indexOf("ICON=") + 8), BookmarkProblem::damaged},
        {"comment never closed", "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><!-- x", BookmarkProblem::damaged},
        {"closes more than it opens", "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL></DL></DL>", BookmarkProblem::damaged},
        {"no list at all", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n", BookmarkProblem::damaged},
        {"NUL byte", withNul, BookmarkProblem::damaged},
        {"too deep", nested(kMaxFolderDepth + 1), BookmarkProblem::tooDeep},
        {"huge", QByteArray(kMaxBookmarkFileBytes + 1, ' '), BookmarkProblem::tooLarge},
    };
    for (const auto &c : cases) {
        const BookmarkReading reading = readBookmarkFile(c.bytes);
        EXPECT_EQ(reading.problem, c.problem) << c.name;
        EXPECT_TRUE(reading.bookmarks.empty()) << c.name;
    }
    // Just inside the bound reads.
    const BookmarkReading deepest = readBookmarkFile(nested(kMaxFolderDepth));
    EXPECT_EQ(deepest.problem, BookmarkProblem::none);
    EXPECT_EQ(deepest.bookmarks.size(), 1u);
}

TEST(BookmarkFile, AGigabyteFileIsRefusedUnread)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("huge.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
    ASSERT_TRUE(file.resize(qint64(1) << 30)); // sparse: no disk used
    file.close();
    EXPECT_EQ(readBookmarkFileAt(file.fileName()).problem, BookmarkProblem::tooLarge);
    EXPECT_EQ(readBookmarkFileAt(dir.filePath(QStringLiteral("none.html"))).problem, BookmarkProblem::unreadable);
}

TEST(BookmarkFile, ABrowserFileOfAnOlderCodePageReadsAsWindows1252)
{
    const BookmarkReading reading = readBookmarkFile(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><H3>R\xe9sum\xe9</H3><DL>"
        "<DT><A HREF=\"file:///C:/caf\xe9.htm\">x</A></DL></DL>");
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    EXPECT_EQ(read(reading), (Read{{"Résumé", "x", "file:///C:/café.htm"}}));
}

// Imported into a browser, such a bookmark would run in whatever site is open
// when it is clicked: none is written, whatever its spelling, and the others
// stay in order. What a browser reads back holds no address of that kind.
TEST(BrowserBookmarksFile, LeavesOutAddressesThatRunScriptsAndCountsThem)
{
    const QStringList scripts{
        "javascript:alert(1)", "  JaVaScRiPt:alert(document.cookie)", "java\tscript:x", "jav\nascript:x",
        "vbscript:msgbox", "DATA:text/html,<script>x</script>", "data:,x",
    };
    const QStringList kept{"http://x/javascript:y", "datas:x", "www.javascript.example/data:x"};
    QStringList mixed;
    for (qsizetype i = 0; i < scripts.size(); ++i)
        mixed << scripts[i] << kept.value(i);
    mixed.removeAll(QString());
    qsizetype leftOut = -1;
    const QByteArray page = browserBookmarksFile({{"Rubrique", mixed}, {"Vide", {"javascript:0"}}}, &leftOut);
    EXPECT_EQ(leftOut, scripts.size() + 1);
    const BookmarkReading reading = readBookmarkFile(page);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    QStringList read;
    for (const Bookmark &bookmark : reading.bookmarks) {
        EXPECT_FALSE(runsScript(bookmark.address)) << bookmark.address.toStdString();
        read << bookmark.address;
    }
    EXPECT_EQ(read, (QStringList{"http://x/javascript:y", "datas:x", "http://www.javascript.example/data:x"}));
    EXPECT_TRUE(page.contains("<DT><H3>Vide</H3>\n    <DL><p>\n    </DL><p>\n"));

    browserBookmarksFile({{"Rubrique", kept}}, &leftOut);
    EXPECT_EQ(leftOut, 0);
}

TEST(BrowserBookmarksFile, ComesBackWholeThroughTheReader)
{
    const std::vector<BookmarkFolder> folders{
        {"Programmation & <C++> \"x\"", {"https://a.example/?q=1&r=<2>", "", "https://b.example/\"quoted\""}},
        {"Musique", {}},
        {"DELPHI", {"www.site.fr/page", "https://c.example/tab\there", "/home/me/page.html"}},
    };
    const QByteArray page = browserBookmarksFile(folders);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    EXPECT_TRUE(page.contains("<DT><H3>Musique</H3>\n    <DL><p>\n    </DL><p>\n"));
    const BookmarkReading reading = readBookmarkFile(page);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    // Without names, each is named by its address.
    const Read expected{
        {"Programmation & <C++> \"x\"", "https://a.example/?q=1&r=<2>", "https://a.example/?q=1&r=<2>"},
        {"Programmation & <C++> \"x\"", "https://b.example/\"quoted\"", "https://b.example/\"quoted\""},
        {"DELPHI", "www.site.fr/page", "http://www.site.fr/page"},
        {"DELPHI", "https://c.example/tab%09here", "https://c.example/tab%09here"},
        {"DELPHI", "/home/me/page.html", "file:///home/me/page.html"},
    };
    EXPECT_EQ(read(reading), expected);
}

// A name can hold anything a file or a person gave: the file still reads
// whole, each bookmark titled by its name as it is kept.
TEST(BrowserBookmarksFile, NamesEachBookmarkByItsNameOrItsAddress)
{
    const QString huge = QString(1024 * 1024, u'<');
    const struct {
        const char *why;
        QString name;
        QString title;
    } cases[] = {
        {"French", "Recettes « d'été » à l'œil", "Recettes « d'été » à l'œil"},
        {"markup", "</A></DL><script>x</script> & \"q\"", "</A></DL><script>x</script> & \"q\""},
        {"a megabyte", huge, huge.left(kMaxNameLength)},
        {"line breaks, NUL", QStringLiteral("un\n\tdeux\r\n") + QChar(0) + "trois", "un deux trois"},
        {"blanks only", " \t ", "https://x.example/"},
        {"none", "", "https://x.example/"},
    };
    for (const auto &c : cases) {
        const QByteArray page = browserBookmarksFile(
            {{"R", {"https://x.example/", "https://y.example/"}, {c.name}}});
        const BookmarkReading reading = readBookmarkFile(page);
        ASSERT_EQ(reading.problem, BookmarkProblem::none) << c.why;
        EXPECT_EQ(read(reading), (Read{{"R", c.title, "https://x.example/"}, {"R", "https://y.example/", "https://y.example/"}}))
            << c.why;
    }
}
