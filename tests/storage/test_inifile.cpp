#include "storage/inifile.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace lantrove {
namespace {

constexpr qint32 kButtonFace = -2147483633;

// A file as edited by hand: odd spacing and letter case, quotes, duplicates,
// a second section of the same name, names with accented letters.
const QByteArray kHandEdited =
    "; settings\r\n"
    "Titre Page Html=before any section\r\n"
    "[general]\r\n"
    "  TITRE page html   =   Mon titre  \r\n"
    "Couleur Page Html=\"#FF0000\"\r\n"
    "single='a b'\n"
    "inner quotes= \"x\" y \"z\" \r\n"
    "mismatched=\"abc'\r\n"
    "one quote=\"\r\n"
    "empty quotes=\"\"\r\n"
    "empty=\r\n"
    "no equals sign\r\n"
    "two==a=b\r\n"
    "dup=first\r\n"
    "DUP=second\r"
    "\ttab\t=\tvalue\t\r\n"
    "nbsp=\xA0kept\xA0\r\n"
    "  [ Favoris ]  \r\n"
    "Rubrique Perso1=perso\r\n"
    "[unclosed\r\n"
    "inside=yes\r\n"
    "[General]\r\n"
    "later=in the second section\r\n"
    "[\xC9l\xE9ment]\r\n"
    "cl\xE9=accent\r\n"
    "last=no line end";

TEST(IniRead, NamesAndValuesFollowTheProfileRules)
{
    struct Case {
        const char *name;
        QString section;
        QString key;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"section and key in another case, blanks trimmed", "General", "Titre Page Html", "Mon titre"},
        {"requested names with blanks", " GENERAL ", " titre page html", "Mon titre"},
        {"double quotes removed", "General", "Couleur Page Html", "#FF0000"},
        {"single quotes removed, LF line", "General", "single", "a b"},
        {"only the outer pair removed", "General", "inner quotes", "x\" y \"z"},
        {"mismatched quotes kept", "General", "mismatched", "\"abc'"},
        {"a lone quote kept", "General", "one quote", "\""},
        {"empty quotes", "General", "empty quotes", ""},
        {"present but empty is not missing", "General", "empty", ""},
        {"line without = holds no key", "General", "no equals sign", std::nullopt},
        {"value after the first =", "General", "two", "=a=b"},
        {"first of duplicate keys", "General", "dup", "first"},
        {"tabs are blanks", "General", "tab", "value"},
        {"no-break space is not a blank", "General", "nbsp", "\u00A0kept\u00A0"},
        {"section line with blanks", "favoris", "rubrique perso1", "perso"},
        {"section without ] runs to the line end", "Unclosed", "inside", "yes"},
        {"key of a later section of the same name", "General", "later", std::nullopt},
        {"accented names in another case", "\u00C9L\u00C9MENT", "CL\u00C9", "accent"},
        {"last line without an end", "\u00E9l\u00E9ment", "last", "no line end"},
        {"missing key", "General", "Couleur Visuelle", std::nullopt},
        {"missing section", "Autre", "Titre Page Html", std::nullopt},
        {"key in another section", "Favoris", "Titre Page Html", std::nullopt},
    };
    const IniFile file = IniFile::fromBytes(kHandEdited);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file.value(c.section, c.key), c.value);
    }
    EXPECT_EQ(file.readString("Autre", "x", "fallback"), "fallback");
    EXPECT_EQ(file.readString("General", "empty", "fallback"), "");
}

TEST(IniRead, LongValuesAreCutAfterBlanksAndQuotesGo)
{
    const QByteArray max(IniFile::kMaxValueLength, 'x');
    struct Case {
        const char *name;
        QByteArray stored;
        QByteArray read;
    };
    const Case cases[] = {
        {"exactly the limit", max, max},
        {"one over", max + "y", max},
        {"far over", QByteArray(5000, 'z'), QByteArray(IniFile::kMaxValueLength, 'z')},
        {"quoted, limit inside the quotes", '"' + max + '"', max},
        {"blanks around, limit inside", "   " + max + "\t ", max},
        {"quoted and over", '\'' + max + "yy'", max},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile file = IniFile::fromBytes("[S]\r\nk=" + c.stored + "\r\n");
        EXPECT_EQ(file.value("S", "k"), QString::fromLatin1(c.read));
    }
}

TEST(IniParseInteger, HexadecimalAndSignedDecimal)
{
    struct Case {
        QString text;
        std::optional<qint32> value;
    };
    const Case cases[] = {
        {"0xFF", 255},
        {"0XfF", 255},
        {"$FF", 255},
        {"$ff", 255},
        {"0x0", 0},
        {"0x00000000FF", 255},
        {"0x7FFFFFFF", 2147483647},
        {"0x8000000F", kButtonFace},
        {"0xFFFFFFFF", -1},
        {"$FFFFFFFF", -1},
        {"0x1FFFFFFFF", std::nullopt},
        {"$100000000", std::nullopt},
        {"255", 255},
        {"+255", 255},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"-2147483633", kButtonFace},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967295", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"12abc", std::nullopt},
        {"0xFG", std::nullopt},
        {"0x-1", std::nullopt},
        {"$+1", std::nullopt},
        {"-0xFF", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"x1", std::nullopt},
        {"\u0661", std::nullopt}, // a digit of another script
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(IniFile::parseInteger(c.text), c.value);
    }
}

TEST(IniReadInteger, ColourTakesTheFallbackForAnythingElse)
{
    struct Case {
        const char *name;
        QByteArray file;
        qint32 colour;
    };
    const Case cases[] = {
        {"hexadecimal", "[General]\r\nCouleur Visuelle=0xFF\r\n", 255},
        {"dollar hexadecimal", "[General]\r\nCouleur Visuelle=$FF\r\n", 255},
        {"decimal", "[General]\r\nCouleur Visuelle=255\r\n", 255},
        {"button face", "[General]\r\nCouleur Visuelle=-2147483633\r\n", kButtonFace},
        {"blanks and quotes go first", "[GENERAL]\r\n couleur visuelle = '0x10' \r\n", 16},
        {"a name", "[General]\r\nCouleur Visuelle=red\r\n", 7},
        {"empty", "[General]\r\nCouleur Visuelle=\r\n", 7},
        {"over 32 bits", "[General]\r\nCouleur Visuelle=0x1FFFFFFFF\r\n", 7},
        {"missing key", "[General]\r\nTitre Page Html=x\r\n", 7},
        {"no file", "", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniFile::fromBytes(c.file).readInteger("General", "Couleur Visuelle", 7),
                  c.colour);
    }
}

TEST(IniWrite, KeyLandsInItsPlaceAndOtherLinesStay)
{
    struct Case {
        const char *name;
        QByteArray before;
        QString section;
        QString key;
        QString value;
        QByteArray after;
    };
    const Case cases[] = {
        {"replaces the line, key as given, ending kept", "[general]\n  TITRE =  old \nx=1\n", "General", "Titre", "new",
         "[general]\nTitre=new\nx=1\n"},
        {"lone CR ending kept", "[A]\rk=old\r[B]\r", "A", "k", "new", "[A]\rk=new\r[B]\r"},
        {"first of duplicate keys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\nK=2\r\n"},
        {"first of duplicate sections", "[A]\r\n[B]\r\n[a]\r\nk=0\r\n", "A", "k", "3",
         "[A]\r\nk=3\r\n[B]\r\n[a]\r\nk=0\r\n"},
        {"missing key after the last non-blank line", "[A]\r\nx=1\r\n; note\r\n\r\n \t\r\n[B]\r\ny=2\r\n", "A", "k", "3",
         "[A]\r\nx=1\r\n; note\r\nk=3\r\n\r\n \t\r\n[B]\r\ny=2\r\n"},
        {"section of blank lines only", "[A]\n  \n[B]\n", "A", "k", "3", "[A]\nk=3\r\n  \n[B]\n"},
        {"section header without an end", "[A]", "A", "k", "3", "[A]\r\nk=3\r\n"},
        {"last line without an end", "[A]\nx=1", "a", "k", "3", "[A]\nx=1\r\nk=3\r\n"},
        {"key with that name before any section untouched", "k=0\r\n[A]\r\n", "A", "k", "3",
         "k=0\r\n[A]\r\nk=3\r\n"},
        {"commented-out key untouched", "[A]\r\n;k=0\r\n", "A", "k", "3", "[A]\r\n;k=0\r\nk=3\r\n"},
        {"missing section appended", "[A]\r\nx=1\r\n\r\n", "B", "k", "3", "[A]\r\nx=1\r\n\r\n[B]\r\nk=3\r\n"},
        {"missing section after a line without an end", "[A]\nx=1", "B", "k", "3", "[A]\nx=1\r\n[B]\r\nk=3\r\n"},
        {"empty file", "", "B", "k", "3", "[B]\r\nk=3\r\n"},
        {"value as it stands", "", "B", "k", " \"q\" ", "[B]\r\nk= \"q\" \r\n"},
        {"Windows-1252 text", "", "\u00C9t\u00E9", "k", "caf\u00E9 \u20AC",
         "[\xC9t\xE9]\r\nk=caf\xE9 \x80\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IniFile file = IniFile::fromBytes(c.before);
        file.writeString(c.section, c.key, c.value);
        EXPECT_EQ(file.toBytes(), c.after);
    }
}

void writeProgramKeys(IniFile &file)
{
    file.writeString("General", "Titre Page Html", "Mes liens");
    file.writeString("General", "Couleur Page Html", "#00FF00");
    file.writeInteger("General", "Couleur Visuelle", kButtonFace);
    file.writeString("Favoris", "Rubrique Perso1", "Musique");
    file.writeString("Favoris", "Rubrique Perso2", "");
    file.writeString("Favoris", "Titre Rubrique Perso1", "Musique");
    file.writeString("Favoris", "Titre Rubrique Perso2", "Sport");
}

// An editor's UTF-8 mark before the first section: the section is found,
// and the file is written back without the mark.
TEST(IniRead, AByteOrderMarkBeforeTheFirstSectionIsSkipped)
{
    IniFile file = IniFile::fromBytes("\xEF\xBB\xBF[General]\r\nTitre Page Html=Mes liens\r\n");
    EXPECT_EQ(file.value("General", "Titre Page Html"), QStringLiteral("Mes liens"));
    file.writeString("General", "Titre Page Html", "Autre");
    EXPECT_EQ(file.toBytes(), QByteArray("[General]\r\nTitre Page Html=Autre\r\n"));
}

TEST(IniWrite, NoFileGivesTwoSectionsAndSevenKeys)
{
    IniFile file;
    writeProgramKeys(file);
    EXPECT_EQ(file.toBytes(),
              QByteArray("[General]\r\n"
                         "Titre Page Html=Mes liens\r\n"
                         "Couleur Page Html=#00FF00\r\n"
                         "Couleur Visuelle=-2147483633\r\n"
                         "[Favoris]\r\n"
                         "Rubrique Perso1=Musique\r\n"
                         "Rubrique Perso2=\r\n"
                         "Titre Rubrique Perso1=Musique\r\n"
                         "Titre Rubrique Perso2=Sport\r\n"));
}

TEST(IniWrite, ForeignContentSurvivesByteForByte)
{
    // Comments, foreign sections and keys, blank lines, every kind of line
    // end, bytes the code page leaves undefined, no end on the last line.
    const QByteArray original =
        "; made by hand\r\n"
        "\r\n"
        "[Autre]\n"
        "Titre Page Html=not ours\n"
        "  \t\n"
        "[GENERAL]\r\n"
        "; the title\r\n"
        " titre page html = old title \r\n"
        "inconnu=\x81\x8D\x8F\x90\x9D\xFF\r"
        "\r\n"
        "[Favoris]\r\n"
        "Titre Rubrique Perso2='old'\n"
        "autre cl\xE9=\"garde\"\r\n"
        "[Fin]\r\n"
        "x = 1 ";
    ASSERT_EQ(IniFile::fromBytes(original).toBytes(), original);

    IniFile file = IniFile::fromBytes(original);
    writeProgramKeys(file);
    EXPECT_EQ(file.toBytes(),
              QByteArray("; made by hand\r\n"
                         "\r\n"
                         "[Autre]\n"
                         "Titre Page Html=not ours\n"
                         "  \t\n"
                         "[GENERAL]\r\n"
                         "; the title\r\n"
                         "Titre Page Html=Mes liens\r\n"
                         "inconnu=\x81\x8D\x8F\x90\x9D\xFF\r"
                         "Couleur Page Html=#00FF00\r\n"
                         "Couleur Visuelle=-2147483633\r\n"
                         "\r\n"
                         "[Favoris]\r\n"
                         "Titre Rubrique Perso2=Sport\n"
                         "autre cl\xE9=\"garde\"\r\n"
                         "Rubrique Perso1=Musique\r\n"
                         "Rubrique Perso2=\r\n"
                         "Titre Rubrique Perso1=Musique\r\n"
                         "[Fin]\r\n"
                         "x = 1 "));

    // Writing the same values again changes nothing.
    const QByteArray once = file.toBytes();
    writeProgramKeys(file);
    EXPECT_EQ(file.toBytes(), once);
}

TEST(IniWrite, ValuesComeBackAsAReadTakesThem)
{
    struct Case {
        const char *name;
        QString written;
        QString read;
    };
    const Case cases[] = {
        {"plain", "Mes liens", "Mes liens"},
        {"blanks at the ends are lost", "  titre\t ", "titre"},
        {"quotes are lost", "\"titre\"", "titre"},
        {"inner quotes stay", "l'\"ami\"", "l'\"ami\""},
        {"equals signs stay", "a=b", "a=b"},
        {"empty", "", ""},
        {"Windows-1252 letters", "\u00E9t\u00E9 \u20AC \u0153", "\u00E9t\u00E9 \u20AC \u0153"},
        {"no Windows-1252 form", "\u4E2D", "?"},
        {"over-long", QString(3000, u'w'), QString(IniFile::kMaxValueLength, u'w')},
        {"each line break a blank", "a\r\nb\rc\nd\n\re", "a b c d  e"},
        {"line breaks at the ends are blanks, then trimmed", "\r\ntitre\n", "titre"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IniFile file;
        file.writeString("General", "Titre Page Html", c.written);
        const IniFile reread = IniFile::fromBytes(file.toBytes());
        EXPECT_EQ(reread.readString("General", "Titre Page Html", "fallback"), c.read);
    }

    for (const qint32 colour : {kButtonFace, 0, 255, 0xFFFFFF, -1, std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max()}) {
        SCOPED_TRACE(colour);
        IniFile file;
        file.writeInteger("General", "Couleur Visuelle", colour);
        EXPECT_EQ(IniFile::fromBytes(file.toBytes()).readInteger("General", "Couleur Visuelle", 7),
                  colour);
    }
}

TEST(IniWrite, ALineBreakInAValueNeverLeavesItsLine)
{
    // Pasted lines that look like a section or a key change nothing else.
    const QByteArray before = "[General]\r\nTitre Page Html=old\r\n[Favoris]\r\nRubrique Perso1=Jeux\r\n";
    IniFile file = IniFile::fromBytes(before);
    file.writeString("General", "Titre Page Html", "Mes liens\r\n[Favoris]\nRubrique Perso1=pirate\rfin");
    file.writeString("Autre\nx=1", "cl\r\u00E9", "v\n");
    EXPECT_EQ(file.toBytes(),
              QByteArray("[General]\r\n"
                         "Titre Page Html=Mes liens [Favoris] Rubrique Perso1=pirate fin\r\n"
                         "[Favoris]\r\n"
                         "Rubrique Perso1=Jeux\r\n"
                         "[Autre x=1]\r\n"
                         "cl \xE9=v \r\n"));
    const IniFile reread = IniFile::fromBytes(file.toBytes());
    EXPECT_EQ(reread.value("Favoris", "Rubrique Perso1"), "Jeux");
    // Written again, the value takes its own line once more.
    file.writeString("Autre\nx=1", "cl\r\u00E9", "w");
    EXPECT_EQ(file.toBytes().count("cl \xE9="), 1);
}

} // namespace
} // namespace lantrove
