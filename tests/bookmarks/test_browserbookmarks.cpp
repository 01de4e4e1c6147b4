#include "bookmarks/browserbookmarks.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// Addresses and captions whose bytes in the file are easy to get wrong:
// markup characters, addresses without a scheme, blanks, controls, accents,
// other scripts, characters outside the code page, halves of a pair.
std::vector<BookmarkFolder> trickyFolders()
{
    QString lone = QStringLiteral("https://h.example/");
    lone += QChar(0xD800);
    lone += QStringLiteral("x");
    // Lone halves of a pair, in a caption: no address passes through.
    QString lowHalf = QStringLiteral("Perso");
    lowHalf += QChar(0xDC00);
    lowHalf += QStringLiteral("1");
    lowHalf += QChar(0xD800);
    lowHalf += QStringLiteral("x");
    QString highHalfLast = QStringLiteral("Perso2");
    highHalfLast += QChar(0xD83D);
    return {
        {QStringLiteral("Programmation & <C++> \"x\" 'y'"),
         {QStringLiteral("https://a.example/?q=1&r=<2>"), QString(),
          QStringLiteral("https://b.example/\"quoted\"'apos'"), QStringLiteral("www.site.fr/page"),
          QStringLiteral("/home/me/page.html"), QStringLiteral("  https://trimmed.example/  "),
          QStringLiteral("localhost:8080/x"), QStringLiteral("a:123"), QStringLiteral("C:\\Users\\moi\\page.html"),
          QStringLiteral("mailto:moi@site.fr"), QStringLiteral("ftp://g.example/a b"),
          // Near a scheme: only some take the one a browser's address box gives.
          QStringLiteral("ab:"), QStringLiteral("ab: "), QStringLiteral("ab:1/x"), QStringLiteral("ab:1x"),
          QStringLiteral("a+b.c-d:x"), QStringLiteral(" https://lead.example"), QStringLiteral("h:x"),
          QStringLiteral("1ab:x"), QStringLiteral("ab:8080")}},
        {QStringLiteral("Musique"), {}},
        {QStringLiteral("Café ☕ Ελληνικά 😀"),
         {QStringLiteral("https://c.example/tab\there"), QStringLiteral("https://d.example/line\r\nbreak"),
          QStringLiteral("x\x01y\x7fz"), QStringLiteral("http://élève.example/café"),
          QStringLiteral("http://пример.рф/путь"), QStringLiteral("https://e.example/€"),
          QStringLiteral("https://f.example/😀"), lone, QStringLiteral("HTTPS://UPPER.EXAMPLE/%41")}},
        {lowHalf, {QStringLiteral("https://i.example/")}},
        {highHalfLast, {}},
    };
}

const QByteArray kHeader =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<!-- This is an automatically generated file.\n"
    "     It will be read and overwritten.\n"
    "     DO NOT EDIT! -->\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Favoris</TITLE>\n"
    "<H1>Favoris</H1>\n"
    "<DL><p>\n";
const QByteArray kFooter = "</DL>\n";

// The file as the program has always written it, byte for byte.
const QByteArray kTrickyFile =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "<!-- This is an automatically generated file.\n"
    "     It will be read and overwritten.\n"
    "     DO NOT EDIT! -->\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "<TITLE>Favoris</TITLE>\n"
    "<H1>Favoris</H1>\n"
    "<DL><p>\n"
    "    <DT><H3>Programmation &amp; &lt;C++&gt; &quot;x&quot; 'y'</H3>\n"
    "    <DL><p>\n"
    "        <DT><A HREF=\"https://a.example/?q=1&amp;r=&lt;2&gt;\">https://a.example/?q=1&amp;r=&lt;2&gt;</A>\n"
    "        <DT><A HREF=\"https://b.example/&quot;quoted&quot;'apos'\">https://b.example/&quot;quoted&quot;'apos'</A>\n"
    "        <DT><A HREF=\"http://www.site.fr/page\">www.site.fr/page</A>\n"
    "        <DT><A HREF=\"file:///home/me/page.html\">/home/me/page.html</A>\n"
    "        <DT><A HREF=\"  https://trimmed.example/  \">  https://trimmed.example/  </A>\n"
    "        <DT><A HREF=\"http://localhost:8080/x\">localhost:8080/x</A>\n"
    "        <DT><A HREF=\"http://a:123\">a:123</A>\n"
    "        <DT><A HREF=\"c:%5CUsers%5Cmoi%5Cpage.html\">C:\\Users\\moi\\page.html</A>\n"
    "        <DT><A HREF=\"mailto:moi@site.fr\">mailto:moi@site.fr</A>\n"
    "        <DT><A HREF=\"ftp://g.example/a b\">ftp://g.example/a b</A>\n"
    "        <DT><A HREF=\"ab:\">ab:</A>\n"
    "        <DT><A HREF=\"ab: \">ab: </A>\n"
    "        <DT><A HREF=\"http://ab:1/x\">ab:1/x</A>\n"
    "        <DT><A HREF=\"ab:1x\">ab:1x</A>\n"
    "        <DT><A HREF=\"a+b.c-d:x\">a+b.c-d:x</A>\n"
    "        <DT><A HREF=\" https://lead.example\"> https://lead.example</A>\n"
    "        <DT><A HREF=\"h:x\">h:x</A>\n"
    "        <DT><A HREF=\"1ab:x\">1ab:x</A>\n"
    "        <DT><A HREF=\"http://ab:8080\">ab:8080</A>\n"
    "    </DL><p>\n"
    "    <DT><H3>Musique</H3>\n"
    "    <DL><p>\n"
    "    </DL><p>\n"
    "    <DT><H3>Café ☕ Ελληνικά 😀</H3>\n"
    "    <DL><p>\n"
    "        <DT><A HREF=\"https://c.example/tab%09here\">https://c.example/tab%09here</A>\n"
    "        <DT><A HREF=\"https://d.example/line%0D%0Abreak\">https://d.example/line%0D%0Abreak</A>\n"
    "        <DT><A HREF=\"x%01y%7Fz\">x%01y%7Fz</A>\n"
    "        <DT><A HREF=\"http://élève.example/café\">http://élève.example/café</A>\n"
    "        <DT><A HREF=\"http://xn--e1afmkfd.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C\">http://xn--e1afmkfd.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C</A>\n"
    "        <DT><A HREF=\"https://e.example/€\">https://e.example/€</A>\n"
    "        <DT><A HREF=\"https://f.example/%F0%9F%98%80\">https://f.example/%F0%9F%98%80</A>\n"
    "        <DT><A HREF=\"https://h.example/%ED%A0%80x\">https://h.example/%EF%BF%BDx</A>\n"
    "        <DT><A HREF=\"HTTPS://UPPER.EXAMPLE/%41\">HTTPS://UPPER.EXAMPLE/%41</A>\n"
    "    </DL><p>\n"
    "    <DT><H3>Perso?1?x</H3>\n"
    "    <DL><p>\n"
    "        <DT><A HREF=\"https://i.example/\">https://i.example/</A>\n"
    "    </DL><p>\n"
    "    <DT><H3>Perso2?</H3>\n"
    "    <DL><p>\n"
    "    </DL><p>\n"
    "</DL>\n";

} // namespace

TEST(BrowserBookmarksFile, KeepsItsBytesForTrickyAddressesAndCaptions)
{
    EXPECT_EQ(browserBookmarksFile(trickyFolders()), kTrickyFile);
    EXPECT_EQ(browserBookmarksFile({}), kHeader + kFooter);
}

// A file much larger than what is written at a time: the same bytes as the
// folders' parts end to end, whatever falls on the boundaries.
TEST(BrowserBookmarksFile, ALargeFileIsItsFoldersEndToEnd)
{
    const QByteArray folderPart = kTrickyFile.sliced(kHeader.size(),
                                                     kTrickyFile.size() - kHeader.size() - kFooter.size());
    const std::vector<BookmarkFolder> once = trickyFolders();
    // A caption a few units long shifts every boundary after it.
    std::vector<BookmarkFolder> folders;
    QByteArray expected = kHeader;
    for (int copy = 0; copy < 1500; ++copy) {
        folders.insert(folders.end(), once.begin(), once.end());
        expected += folderPart;
        const QString caption(copy % 7, QChar(u'é'));
        folders.push_back({caption, {}});
        expected += "    <DT><H3>" + caption.toUtf8() + "</H3>\n    <DL><p>\n    </DL><p>\n";
    }
    expected += kFooter;
    ASSERT_GT(expected.size(), 2 * 1024 * 1024);
    EXPECT_EQ(browserBookmarksFile(folders), expected);
}

// A device that takes the first writes only.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (written + size > room_)
            return -1;
        written += size;
        return size;
    }

private:
    qint64 room_;
};

TEST(BrowserBookmarksFile, AFailedWriteIsReportedAndNothingMoreIsWritten)
{
    std::vector<BookmarkFolder> folders;
    for (int copy = 0; copy < 1000; ++copy)
        folders.push_back({QStringLiteral("R"), {QString(600, QChar(u'a'))}});
    FullDisk room(300 * 1024);
    EXPECT_FALSE(writeBrowserBookmarks(folders, room));
    EXPECT_LE(room.written, 300 * 1024);
    FullDisk enough(2 * 1024 * 1024);
    EXPECT_TRUE(writeBrowserBookmarks(folders, enough));
}
