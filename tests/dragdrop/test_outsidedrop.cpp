#include "dragdrop/outsidedrop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// One row for the two readers that take raw bytes; "what" names the row when a check fails.
struct Case {
    const char *what;
    QByteArray bytes;
    QStringList expected;
};

// Writes each UTF-16 unit as two bytes in the order asked: "h" (U+0068) is 68 00 in little-endian
// and 00 68 in big-endian. The mark, when wanted, is U+FEFF in that same order.
QByteArray utf16(const QString &text, QSysInfo::Endian order, bool mark = false)
{
    QByteArray bytes;
    if (mark)
        bytes += order == QSysInfo::LittleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        // The explicit length of 1 keeps the zero bytes that make up half of any ASCII text here.
        bytes += order == QSysInfo::LittleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                                                 : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// Taking a QString lets callers pass a plain literal such as "a", which has no repeated() of its
// own.
QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

TEST(OutsideDrop, UriListsGiveTheirAddressesAsWritten)
{
    const Case cases[] = {
        {"two links, CR LF", "http://a.example/\r\nhttp://b.example/x?y=1\r\n",
         {"http://a.example/", "http://b.example/x?y=1"}},
        {"comments are left out", "# from a browser\r\nhttp://a.example/\r\n#http://hidden.example/\r\n",
         {"http://a.example/"}},
        {"a lone LF ends a line too", "http://a.example/\nhttp://b.example/", {"http://a.example/", "http://b.example/"}},
        // Cut at the CR, the line would give "http://b.example/pa" and "ge".
        {"a line holding a lone CR gives nothing", "http://a.example/\r\nhttp://b.example/pa\rge\r\nhttp://c.example/",
         {"http://a.example/", "http://c.example/"}},
        {"a file keeps its file address", "file:///home/u/Mes%20documents/r%C3%A9sum%C3%A9.pdf\r\n",
         {"file:///home/u/Mes%20documents/r%C3%A9sum%C3%A9.pdf"}},
        {"blanks around and empty lines", "\r\n  http://a.example/ \t\r\n\r\n", {"http://a.example/"}},
        {"UTF-8 beyond ASCII", "http://d\xC3\xA9j\xC3\xA0.example/\r\n", {QStringLiteral("http://déjà.example/")}},
        {"UTF-8 beyond the code page, and bytes that are not UTF-8",
         "http://ru.example/\xD0\x9C\r\nfile:///home/marie/a\xFF" "b.txt\r\nfile:///home/marie/caf\xE9.txt\r\n",
         {"http://ru.example/%D0%9C", "file:///home/marie/a%FFb.txt", "file:///home/marie/caf%E9.txt"}},
        {"a trailing NUL", QByteArray("http://a.example/\r\n\0", 20), {"http://a.example/"}},
        {"a line with a control character", "http://a.example/\x01x\r\nhttp://c.example/\r\n",
         {"http://c.example/"}},
        {"a line with a line separator", "http://a.example/\xE2\x80\xA8x\r\nhttp://c.example/\r\n",
         {"http://c.example/"}},
        {"comments only", "# nothing\r\n", {}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addressesFromUriList(c.bytes), c.expected) << c.what;
}

TEST(OutsideDrop, MozUrlsGiveEveryOtherLineInAnyOfTheirEncodings)
{
    const QString pairs = QStringLiteral("http://a.example/\nPage A\nhttp://b.example/\nPage B");
    const QStringList both{"http://a.example/", "http://b.example/"};
    // Only LF separates the lines here. If a CR or U+2028 inside a title also did, the count would
    // shift and a piece of the title would be taken for an address. Without a mark, the byte order
    // has to be found from the bytes themselves. Beyond the code page, a host turns into its xn--
    // form and a path into percent escapes.
    const Case cases[] = {
        {"UTF-16 little-endian, no mark", utf16(pairs, QSysInfo::LittleEndian), both},
        {"UTF-16 little-endian, marked", utf16(pairs, QSysInfo::LittleEndian, true), both},
        {"UTF-16 big-endian, no mark", utf16(pairs, QSysInfo::BigEndian), both},
        {"UTF-16 big-endian, marked", utf16(pairs, QSysInfo::BigEndian, true), both},
        {"UTF-8, as converted by the toolkit", pairs.toUtf8(), both},
        {"NULs at the end", utf16(pairs + QChar(u'\0'), QSysInfo::LittleEndian), both},
        {"an empty title keeps the pairs", utf16("http://a.example/\n\nhttp://b.example/\n", QSysInfo::LittleEndian),
         both},
        {"a title with other line ends keeps the pairs",
         utf16(QStringLiteral("http://a.example/\nA\rB\u2028C\r\nhttp://b.example/\nB"), QSysInfo::LittleEndian),
         both},
        {"an address with a paragraph separator gives nothing",
         utf16(QStringLiteral("http://a\u2029.example/\nA\nhttp://b.example/\nB"), QSysInfo::LittleEndian),
         {"http://b.example/"}},
        {"an address beyond ASCII",
         utf16(QStringLiteral("http://déjà.example/\nDéjà"), QSysInfo::LittleEndian),
         {QStringLiteral("http://déjà.example/")}},
        {"an address and a host beyond the code page",
         utf16(QStringLiteral("http://москва.рф/例\nМосква"), QSysInfo::LittleEndian),
         {"http://xn--80adxhks.xn--p1ai/%E4%BE%8B"}},
        {"a title alone", utf16("\nOnly a title", QSysInfo::LittleEndian), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addressesFromMozUrl(c.bytes), c.expected) << c.what;
}

TEST(OutsideDrop, PlainTextGivesItsUsableLines)
{
    // Exactly the longest line accepted, at one byte per character.
    const QString limit = repeated("a", int(kMaxDroppedLineBytes));
    // This reader takes decoded text, so the rows hold a QString and not the bytes of Case. U+0085
    // ends a line though it is a control character, whereas U+0090 spoils its line. A tab is
    // trimmed at the ends and becomes %09 inside. Blanks are trimmed before the length is
    // measured, and the length is that of the UTF-8 form: half the limit in é, at 2 bytes each,
    // fills it, and one more "a" is too much.
    const struct {
        const char *what;
        QString text;
        QStringList expected;
    } cases[] = {
        {"blanks and empty lines dropped", QStringLiteral("  http://a.example/  \n\n \t\nhttp://b.example/\t\r\n"),
         {"http://a.example/", "http://b.example/"}},
        {"every kind of line end", QStringLiteral("a\rb\r\nc\vd\fe\u0085f\u2028g\u2029h\ni"),
         {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {"CR LF is one line end", QStringLiteral("a\r\n\r\nb"), {"a", "b"}},
        {"control characters but tab skip their line",
         QStringLiteral("bell\a\nescape\x1b[0m\ndel\u007f\nc1\u0090\nnul") + QChar(u'\0') + QStringLiteral("x\nin\tside"),
         {"in%09side"}},
        {"a no-break space is a blank", QStringLiteral("\u00a0http://a.example/\u00a0"), {"http://a.example/"}},
        {"a trailing NUL", QStringLiteral("http://a.example/") + QChar(u'\0'), {"http://a.example/"}},
        {"64 KB is taken", limit, {limit}},
        {"64 KB and blanks around is taken", "  " + limit + "\t", {limit}},
        {"one byte more is skipped", limit + "a\nnext", {"next"}},
        {"bytes count, not characters: 64 KB of é",
         repeated(QStringLiteral("é"), int(kMaxDroppedLineBytes / 2)), {repeated(QStringLiteral("é"), int(kMaxDroppedLineBytes / 2))}},
        {"bytes count, not characters: one byte more",
         repeated(QStringLiteral("é"), int(kMaxDroppedLineBytes / 2)) + "a", {}},
        {"a character beyond the basic plane is 4 bytes",
         repeated(QStringLiteral("😀"), int(kMaxDroppedLineBytes / 4)) + "a", {}},
        {"blanks only", QStringLiteral(" \n\t\r\n"), {}},
        {"nothing", QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(addressesFromText(c.text), c.expected) << c.what;
}

TEST(OutsideDrop, ADropGivesAllTheLinksOfItsRichestFormat)
{
    // Builds a drop from raw bytes per format, so that malformed data can be given as another
    // program might send it.
    const auto drop = [](std::initializer_list<std::pair<const char *, QByteArray>> formats) {
        auto data = std::make_unique<QMimeData>();
        for (const auto &[format, bytes] : formats)
            data->setData(QString::fromLatin1(format), bytes);
        return addressesFromDrop(*data);
    };
    const QByteArray mozUrl = utf16("http://moz.example/\nTitle", QSysInfo::LittleEndian);

    // With one link in each format, the URI list comes first.
    EXPECT_EQ(drop({{"text/uri-list", "http://list.example/\r\n"}, {"text/x-moz-url", mozUrl},
                    {"text/plain", "http://text.example/"}}),
              QStringList{"http://list.example/"});
    // A format that is present but yields no address does not stop the search: the next one is
    // tried.
    EXPECT_EQ(drop({{"text/uri-list", "# nothing\r\n"}, {"text/x-moz-url", mozUrl},
                    {"text/plain", "http://text.example/"}}),
              QStringList{"http://moz.example/"});
    // Plain text comes last and gives all its lines, not just the first.
    EXPECT_EQ(drop({{"text/x-moz-url", utf16("\nTitle", QSysInfo::LittleEndian)},
                    {"text/plain", "http://text.example/\nhttp://more.example/"}}),
              (QStringList{"http://text.example/", "http://more.example/"}));
    // As Qt on X11 shows a text/x-moz-url of two links: a text/uri-list of
    // the first.
    EXPECT_EQ(drop({{"text/uri-list", "http://a.example/\r\n"},
                    {"text/x-moz-url",
                     utf16("http://a.example/\nA\nhttp://b.example/\nB", QSysInfo::LittleEndian)}}),
              (QStringList{"http://a.example/", "http://b.example/"}));
    // The lone E9 must come out as %E9, so the text has to be read from its bytes: ordinary
    // decoding would have replaced it with U+FFFD.
    EXPECT_EQ(drop({{"text/plain;charset=utf-8", "http://ru.example/\xD0\x9C\nfile:///caf\xE9"}}),
              (QStringList{"http://ru.example/%D0%9C", "file:///caf%E9"}));
    EXPECT_EQ(drop({{"text/uri-list", "# only a comment\r\n"}}), QStringList{});
    // HTML is not searched for links, even when it is all the drop holds.
    EXPECT_EQ(drop({{"text/html", "<a href=\"http://a.example/\">a</a>"}}), QStringList{});
    EXPECT_EQ(drop({{"text/plain", " \r\n"}}), QStringList{});

    // Here Qt writes the URI list itself from QUrl objects, so é arrives already escaped as %C3%A9
    // and stays so, unlike the raw é in the rows above.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Mes documents/été.txt")),
                   QUrl(QStringLiteral("https://a.example/?q=1#top"))});
    EXPECT_EQ(addressesFromDrop(files),
              (QStringList{"file:///tmp/Mes%20documents/%C3%A9t%C3%A9.txt", "https://a.example/?q=1#top"}));
}

TEST(OutsideDrop, MozUrlTitlesNameTheirAddresses)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QList<TitledAddress> expected;
    } cases[] = {
        {"titles in turn",
         utf16("http://a.example/\nPage A\nhttp://b.example/\nPage B", QSysInfo::LittleEndian),
         {{"http://a.example/", "Page A"}, {"http://b.example/", "Page B"}}},
        {"beyond the code page, as it came",
         utf16(QStringLiteral("http://москва.рф/\nМосква — главная"), QSysInfo::BigEndian, true),
         {{"http://xn--80adxhks.xn--p1ai/", QStringLiteral("Москва — главная")}}},
        {"the last title missing", utf16("http://a.example/\nA\nhttp://b.example/", QSysInfo::LittleEndian),
         {{"http://a.example/", "A"}, {"http://b.example/", ""}}},
        // The title of a line that gave no address names nothing else.
        {"the title of an unusable address is left with it",
         utf16(QStringLiteral("http://a\u2029.example/\nA\nhttp://b.example/\nB"), QSysInfo::LittleEndian),
         {{"http://b.example/", "B"}}},
        {"a title with other line ends stays one title",
         utf16(QStringLiteral("http://a.example/\nA\rB\r\nhttp://b.example/\nC"), QSysInfo::LittleEndian),
         {{"http://a.example/", "A\rB\r"}, {"http://b.example/", "C"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(titledAddressesFromMozUrl(c.bytes), c.expected) << c.what;
}

TEST(OutsideDrop, HtmlLinksNameTheirAddresses)
{
    using Names = QHash<QString, QString>;
    const struct {
        const char *what;
        QByteArray html;
        Names expected;
    } cases[] = {
        {"as browsers put a dragged link",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
         "<a href=\"https://a.example/p?x=1&amp;y=2\">Le   caf\xC3\xA9\n du coin</a>",
         {{"https://a.example/p?x=1&y=2", QStringLiteral("Le café du coin")}}},
        {"markup dropped, breaks read as blanks",
         "<A HREF='http://a.example/'><b>Gras</b><i>Italique</i><br>ligne<span>2</span></a>",
         {{"http://a.example/", "GrasItalique ligne2"}}},
        {"references read", "<a href=http://a.example/>Tom &amp; Jerry &lt;3 &eacute;t&#233; &#x2014; &rsquo;&nbsp;!</a>",
         {{"http://a.example/", QStringLiteral("Tom & Jerry <3 été — ’ !")}}},
        {"an unknown or unended reference stays", "<a href='http://a.example/'>&bogus; &amp x</a>",
         {{"http://a.example/", "&bogus; &amp x"}}},
        {"the title, then an image's text, when there is no text",
         "<a href='http://t.example/' title='Par le titre'> </a>"
         "<a href='http://i.example/'><img src='x.png' alt='Par l&#39;image'></a>"
         "<a href='http://both.example/' title='Titre'><img alt='Image'></a>"
         "<a href='http://text.example/' title='Titre'>Texte</a>",
         {{"http://t.example/", "Par le titre"}, {"http://i.example/", "Par l'image"},
          {"http://both.example/", "Titre"}, {"http://text.example/", "Texte"}}},
        {"comments, scripts and styles give no text",
         "<a href='http://a.example/'>un<!-- <b>cach\xC3\xA9</b> -->"
         "<script>document.write('<a href=x>')</script><style>a{}</style>deux</a>",
         {{"http://a.example/", "undeux"}}},
        {"the first link of an address names it",
         "<a href='http://a.example/'>Premier</a><a href='http://a.example/'>Second</a>",
         {{"http://a.example/", "Premier"}}},
        {"a link left open ends at the next, or at the end",
         "<a href='http://a.example/'>A <a href='http://b.example/'>B",
         {{"http://a.example/", "A"}, {"http://b.example/", "B"}}},
        {"no name: no text, only the address, an anchor without href",
         "<a href='http://empty.example/'></a><a href='http://same.example/'>http://same.example/</a>"
         "<a href='https://bare.example/'>bare.example</a><a name='top'>Haut</a>",
         {}},
        {"a name is cleaned and bounded",
         "<a href='http://a.example/'>\t" + QByteArray(1500, 'x') + "</a>",
         {{"http://a.example/", QString(1000, u'x')}}},
        {"UTF-16, as one browser writes it", utf16("<a href=\"http://a.example/\">Acc\u00e8s</a>", QSysInfo::LittleEndian, true),
         {{"http://a.example/", QStringLiteral("Accès")}}},
        {"an href beyond the code page keys the address as the lists keep it",
         "<a href='http://\xD0\xBC\xD0\xB8\xD1\x80.example/'>Mir</a>", {{"http://xn--h1ahn.example/", "Mir"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(namesFromHtml(c.html), c.expected) << c.what;
}

TEST(OutsideDrop, ADropNamesOnlyTheAddressesItAdds)
{
    using Names = QHash<QString, QString>;
    const auto drop = [](std::initializer_list<std::pair<const char *, QByteArray>> formats) {
        auto data = std::make_unique<QMimeData>();
        for (const auto &[format, bytes] : formats)
            data->setData(QString::fromLatin1(format), bytes);
        return namedAddressesFromDrop(*data);
    };
    const QByteArray html = "<a href='http://a.example/'>Lien A</a><a href='http://other.example/'>Autre</a>";
    const struct {
        const char *what;
        DroppedAddresses got;
        DroppedAddresses expected;
    } cases[] = {
        {"a link from a browser: the title wins over the link's text",
         drop({{"text/uri-list", "http://a.example/\r\n"},
               {"text/x-moz-url", utf16("http://a.example/\nTitre A", QSysInfo::LittleEndian)},
               {"text/html", html}}),
         {{"http://a.example/"}, Names{{"http://a.example/", "Titre A"}}}},
        {"an empty title leaves the name to the link's text",
         drop({{"text/x-moz-url", utf16("http://a.example/\n\nhttp://b.example/\nB", QSysInfo::LittleEndian)},
               {"text/html", html}}),
         {{"http://a.example/", "http://b.example/"},
          Names{{"http://a.example/", "Lien A"}, {"http://b.example/", "B"}}}},
        {"a title that is the address names nothing",
         drop({{"text/x-moz-url", utf16("http://a.example/\nhttp://a.example/", QSysInfo::LittleEndian)}}),
         {{"http://a.example/"}, {}}},
        {"links of a file manager, no names", drop({{"text/uri-list", "file:///tmp/a.txt\r\n"}}),
         {{"file:///tmp/a.txt"}, {}}},
        {"plain text and HTML: the text's addresses, named by their links",
         drop({{"text/plain", "http://a.example/\nhttp://b.example/"}, {"text/html", html}}),
         {{"http://a.example/", "http://b.example/"}, Names{{"http://a.example/", "Lien A"}}}},
        {"HTML alone adds no address", drop({{"text/html", html}}), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}
