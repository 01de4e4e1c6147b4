#include "export/htmlpage.h"
#include "model/maker.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

const QString kHeadingOpen = QStringLiteral(
    "<p align=\"center\"><b><font face=\"Comic Sans MS\" size=\"5\" color=\"#0000FF\"><u>");
const QString kHeadingClose = QStringLiteral("</u></font></b></p>");

QStringList footer()
{
    return {QStringLiteral("<center>&#201;quipe Lantrove, d&#233;cembre 2026</center>"),
            QStringLiteral("<p><center><a href=\"https://") + QString::fromUtf8(kMakerAddress) +
                QStringLiteral("\">") + QString::fromUtf8(kMakerAddress) +
                QStringLiteral("</a></p></center>"),
            "<p></BODY></p>", "<p></HTML></p>"};
}

std::vector<PageCategory> emptyCategories(const QStringList &captions)
{
    std::vector<PageCategory> categories;
    for (const QString &caption : captions)
        categories.push_back({caption, {}});
    return categories;
}

const QStringList kDefaultCaptions{"Programmation", "Musique", "Logiciels", "DELPHI", "Internet",
                                   "Personnel",     "Ressources", "Divers", "Perso1", "Perso2"};

} // namespace

TEST(CaptureListPage, EmptyListEmptyTitleAndColourGiveTwelveLines)
{
    const QStringList expected = QStringList{
        "<p><HTML></p>",
        "<p><HEAD></p>",
        "<p><TITLE>Mes Adresses URL </TITLE></p>",
        "<p></HEAD></p>",
        "<p><BODY></p>",
        kHeadingOpen + kHeadingClose,
        "<body bgcolor=\"\">",
        "<br></br>", // right after the background line
    } + footer();
    EXPECT_EQ(captureListPage({}, {}, {}), expected);
}

TEST(CaptureListPage, EachItemInListOrderDuplicatesAndEmptyItemsIncluded)
{
    const QStringList expected = QStringList{
        "<p><HTML></p>",
        "<p><HEAD></p>",
        "<p><TITLE>Mes Adresses URL </TITLE></p>",
        "<p></HEAD></p>",
        "<p><BODY></p>",
        kHeadingOpen + "Mes liens" + kHeadingClose,
        "<body bgcolor=\"#00FF80\">",
        "<p><a href=\"http://b/\">http://b/</a></p>",
        "<p><a href=\"\"></a></p>",
        "<p><a href=\"http://a/\">http://a/</a></p>",
        "<p><a href=\"http://b/\">http://b/</a></p>",
        "<br></br>",
    } + footer();
    EXPECT_EQ(captureListPage("Mes liens", "#00FF80", {"http://b/", "", "http://a/", "http://b/"}),
              expected);
}

TEST(CategoriesPage, TenEmptyCategoriesGiveThirtyTwoLinesEachHeadingThenSpacer)
{
    const QStringList expected = QStringList{
        "<p><HTML></p>",
        "<p><HEAD></p>",
        "<p><TITLE>Mes Adresses Favorites </TITLE></p>",
        "<p></HEAD></p>",
        "<p><BODY></p>",
        "<body bgcolor=\"\">", // background before the heading here
        kHeadingOpen + kHeadingClose,
        "<br></br>",
        "<p><b><u>Rubrique Programmation</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Musique</u></b></p>",       "<br></br>",
        "<p><b><u>Rubrique Logiciels</u></b></p>",     "<br></br>",
        "<p><b><u>Rubrique DELPHI</u></b></p>",        "<br></br>",
        "<p><b><u>Rubrique Internet</u></b></p>",      "<br></br>",
        "<p><b><u>Rubrique Personnel</u></b></p>",     "<br></br>",
        "<p><b><u>Rubrique Ressources</u></b></p>",    "<br></br>",
        "<p><b><u>Rubrique Divers</u></b></p>",        "<br></br>",
        "<p><b><u>Rubrique Perso1</u></b></p>",        "<br></br>",
        "<p><b><u>Rubrique Perso2</u></b></p>",        "<br></br>",
    } + footer();
    EXPECT_EQ(categoriesPage({}, {}, emptyCategories(kDefaultCaptions)), expected);
}

TEST(CategoriesPage, CaptionsAsGivenWithItemsUnderTheirCategory)
{
    std::vector<PageCategory> categories = emptyCategories(kDefaultCaptions);
    categories[0].addresses = {"http://a/", "http://a/"};
    categories[3].addresses = {""};
    categories[8].caption = "";         // a personal category never named
    categories[9].caption = "Recettes"; // one the user renamed
    categories[9].addresses = {"http://r/"};

    const QStringList page = categoriesPage("Titre", "#FFFFFF", categories);
    ASSERT_EQ(page.size(), 32 + 4);
    EXPECT_EQ(page.mid(5, 3), (QStringList{"<body bgcolor=\"#FFFFFF\">",
                                           kHeadingOpen + "Titre" + kHeadingClose, "<br></br>"}));
    const QStringList sections{
        "<p><b><u>Rubrique Programmation</u></b></p>",
        "<p><a href=\"http://a/\">http://a/</a></p>",
        "<p><a href=\"http://a/\">http://a/</a></p>",
        "<br></br>",
        "<p><b><u>Rubrique Musique</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Logiciels</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique DELPHI</u></b></p>",
        "<p><a href=\"\"></a></p>",
        "<br></br>",
        "<p><b><u>Rubrique Internet</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Personnel</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Ressources</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Divers</u></b></p>", "<br></br>",
        "<p><b><u>Rubrique </u></b></p>", "<br></br>",
        "<p><b><u>Rubrique Recettes</u></b></p>",
        "<p><a href=\"http://r/\">http://r/</a></p>",
        "<br></br>",
    };
    EXPECT_EQ(page.mid(8, sections.size()), sections);
    EXPECT_EQ(page.mid(8 + sections.size()), footer());
}

// Addresses come from web pages and other programs: written raw, one could
// close the attribute or open a tag in the page our own browser shows.
TEST(HtmlPage, AddressesAreEscapedInTargetAndTextBothPages)
{
    const struct {
        const char *address;
        const char *escaped;
    } cases[] = {
        {"http://x/?a=1&b=2", "http://x/?a=1&amp;b=2"},
        {"http://x/?q=&amp;", "http://x/?q=&amp;amp;"}, // a reference stays literal text
        {"\"><script>alert(1)</script>", "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"x' onmouseover='alert(1)", "x&#39; onmouseover=&#39;alert(1)"},
        {"http://café/é", "http://caf&#233;/&#233;"},
        {"http://x/\r\nF0!y", "http://x/&#13;&#10;F0!y"}, // never a second line
    };
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        const QString escaped = QString::fromUtf8(c.escaped);
        const QString line = "<p><a href=\"" + escaped + "\">" + escaped + "</a></p>";
        EXPECT_EQ(escapeAddress(address), escaped) << c.address;
        EXPECT_EQ(captureListPage({}, {}, {address}).at(7), line) << c.address;
        std::vector<PageCategory> categories = emptyCategories(kDefaultCaptions);
        categories[0].addresses = {address};
        EXPECT_EQ(categoriesPage({}, {}, categories).at(9), line) << c.address;
    }
}

// A double quote would end the colour's attribute and open others
// (onload=...): it becomes a reference, and the value stays one value.
TEST(HtmlPage, TitleAndCaptionsGoInVerbatimAndTheColourStaysOneValue)
{
    const QString title = QStringLiteral("<i>Tom & \"Jerry\"</i>");
    const QString colour = QStringLiteral("red' x=\"&");
    std::vector<PageCategory> categories = emptyCategories(kDefaultCaptions);
    categories[8].caption = QStringLiteral("A&B <b>");

    const QStringList captures = captureListPage(title, colour, {});
    EXPECT_EQ(captures.at(5), kHeadingOpen + title + kHeadingClose);
    const QString background = "<body bgcolor=\"red' x=&quot;&\">";
    EXPECT_EQ(captures.at(6), background);
    const QStringList favourites = categoriesPage(title, colour, categories);
    EXPECT_EQ(favourites.at(5), background);
    EXPECT_EQ(favourites.at(6), kHeadingOpen + title + kHeadingClose);
    EXPECT_EQ(favourites.at(8 + 2 * 8), "<p><b><u>Rubrique A&B <b></u></b></p>");
}

// The page declares no character set, so a browser guesses one: plain ASCII
// reads the same under any guess. Lines and their count stay as they were.
TEST(HtmlPage, EveryCharacterOutsideAsciiIsANumericReference)
{
    const QString title = QString::fromUtf8("Caf\u00e9 \u20ac \u65e5\u672c <b>") + QChar(0xD83D) +
                          QChar(0xDE00) + QChar(0xDC00); // a pair, then a lone half
    std::vector<PageCategory> categories = emptyCategories(kDefaultCaptions);
    categories[8].caption = QString::fromUtf8("\u00c9t\u00e9 \u0152uvres");
    categories[8].addresses = {QString::fromUtf8("http://\u0434\u043e\u043c.example/\u00e0")};

    const QStringList page = categoriesPage(title, "#FFFFFF", categories);
    ASSERT_EQ(page.size(), 32 + 1);
    EXPECT_EQ(page.at(6), kHeadingOpen + "Caf&#233; &#8364; &#26085;&#26412; <b>&#128512;&#65533;" +
                              kHeadingClose);
    EXPECT_EQ(page.at(8 + 2 * 8), "<p><b><u>Rubrique &#201;t&#233; &#338;uvres</u></b></p>");
    const QString address = "http://&#1076;&#1086;&#1084;.example/&#224;";
    EXPECT_EQ(page.at(8 + 2 * 8 + 1), "<p><a href=\"" + address + "\">" + address + "</a></p>");
    for (const QString &line : page) {
        for (QChar c : line)
            ASSERT_LT(c.unicode(), 0x80) << line.toStdString();
    }
}

// Followed from the page, these would run a script in our own browser: they
// stay on their line as text, with no link to follow.
TEST(HtmlPage, AddressesThatRunScriptsAreTextNotLinks)
{
    const struct {
        const char *address;
        const char *line;
    } cases[] = {
        {"javascript:alert(1)", "<p>javascript:alert(1)</p>"},
        {"  JaVaScRiPt:alert(1)", "<p>  JaVaScRiPt:alert(1)</p>"},
        {"java\tscript:alert(\"x\")", "<p>java\tscript:alert(&quot;x&quot;)</p>"},
        {"\x01jav\nascript:x", "<p>\x01jav&#10;ascript:x</p>"},
        {"vbscript:msgbox", "<p>vbscript:msgbox</p>"},
        {"DATA:text/html,<script>x</script>", "<p>DATA:text/html,&lt;script&gt;x&lt;/script&gt;</p>"},
        // Not schemes that run anything: links as before.
        {"http://x/javascript:y", "<p><a href=\"http://x/javascript:y\">http://x/javascript:y</a></p>"},
        {"javascript", "<p><a href=\"javascript\">javascript</a></p>"},
        {"./javascript:x", "<p><a href=\"./javascript:x\">./javascript:x</a></p>"},
        {"datas:x", "<p><a href=\"datas:x\">datas:x</a></p>"},
    };
    for (const auto &c : cases) {
        const QStringList page = captureListPage({}, {}, {"http://a/", QString::fromUtf8(c.address)});
        ASSERT_EQ(page.size(), 12 + 2) << c.address;
        EXPECT_EQ(page.at(7), "<p><a href=\"http://a/\">http://a/</a></p>") << c.address;
        EXPECT_EQ(page.at(8), QString::fromUtf8(c.line)) << c.address;
    }
}
