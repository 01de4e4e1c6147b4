#include "storage/favoritesfile.h"

#include "storage/cp1252.h"
#include "storage/linefile.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace lantrove {
namespace {

// The categories not named stay empty.
CategoryAddresses holding(std::initializer_list<std::pair<int, QStringList>> filled)
{
    CategoryAddresses categories;
    for (const auto &[row, addresses] : filled)
        categories[row] = addresses;
    return categories;
}

// The file of these lines, each ended as the program ends it.
QByteArray fileOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += cp1252::encode(line) + "\r\n";
    return bytes;
}

TEST(Favorites, ReadingKeepsOnlyLinesOfAKnownCode)
{
    struct Case {
        const char *name;
        QStringList lines;
        CategoryAddresses expected;
    };
    const Case cases[] = {
        {"worked example",
         {"F3!a3", "", "F0!a1", "G1!a4", "f0!a5", "a6", "F9!b!c", "F0!"},
         holding({{0, {"a1", ""}}, {3, {"a3"}}, {9, {"b!c"}}})},
        {"empty file", {}, {}},
        {"only empty lines", {"", "", ""}, {}},
        {"empty address", {"F0!"}, holding({{0, {""}}})},
        {"split at the first ! only", {"F5!http://x/!a!!", "F6!!"}, holding({{5, {"http://x/!a!!"}}, {6, {"!"}}})},
        {"no code", {"!", "!F0!a", "F0", "F0a"}, {}},
        {"blanks stay part of the address", {"F2!  a b  ", "F7!\t"}, holding({{2, {"  a b  "}}, {7, {"\t"}}})},
        {"blank around the code", {" F2!a", "F2 !a"}, {}},
        {"code not exactly a table code", {"f1!a", "F10!a", "F!a", "FA!a", "E0!a"}, {}},
        {"lines of a category need not stand together",
         {"F1!x", "F0!y", "F1!z", "F1!x"},
         holding({{0, {"y"}}, {1, {"x", "z", "x"}}})},
        {"same address in several categories", {"F8!a", "F4!a"}, holding({{4, {"a"}}, {8, {"a"}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFavorites(fileOf(c.lines)), c.expected);
    }
    // An editor's UTF-8 mark would otherwise hide the first line's code.
    EXPECT_EQ(parseFavorites("\xEF\xBB\xBF" "F0!a\r\nF1!b\r\n"), holding({{0, {"a"}}, {1, {"b"}}}));
}

TEST(Favorites, WritingFollowsTableOrderThenListOrder)
{
    struct Case {
        const char *name;
        CategoryAddresses categories;
        QStringList lines;
    };
    const Case cases[] = {
        {"worked example",
         holding({{0, {"a1", "a2"}}, {3, {"a3"}}, {9, {"b!c"}}}),
         {"F0!a1", "F0!a2", "F3!a3", "F9!b!c"}},
        {"worked example, written again after reading",
         holding({{0, {"a1", ""}}, {3, {"a3"}}, {9, {"b!c"}}}),
         {"F0!a1", "F0!", "F3!a3", "F9!b!c"}},
        {"ten empty lists", {}, {}},
        {"every category",
         holding({{9, {"j"}}, {8, {"i"}}, {7, {"h"}}, {6, {"g"}}, {5, {"f"}},
                  {4, {"e"}}, {3, {"d"}}, {2, {"c"}}, {1, {"b"}}, {0, {"a"}}}),
         {"F0!a", "F1!b", "F2!c", "F3!d", "F4!e", "F5!f", "F6!g", "F7!h", "F8!i", "F9!j"}},
        {"duplicates and blanks", holding({{5, {" x ", " x ", "!"}}}), {"F5! x ", "F5! x ", "F5!!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFavorites(c.categories), fileOf(c.lines));
        EXPECT_EQ(parseFavorites(fileOf(c.lines)), c.categories);
    }
}

TEST(Favorites, LinesEndedAnyWayAreSeparateLines)
{
    EXPECT_EQ(parseFavorites("F0!a\nF1!b\rF2!c\r\nF3!d\n\nF4!e\r"),
              holding({{0, {"a"}}, {1, {"b"}}, {2, {"c"}}, {3, {"d"}}, {4, {"e"}}}));
}

// The file's bytes are cut into lines and decoded by the parse itself.
TEST(Favorites, ReadingStraightFromTheFileBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        CategoryAddresses expected;
    };
    const Case cases[] = {
        {"last line without an end", "F1!a\r\nF2!b", holding({{1, {"a"}}, {2, {"b"}}})},
        {"last line is only a code", "F1!a\r\nF2", holding({{1, {"a"}}})},
        {"empty address at the very end", "F3!", holding({{3, {""}}})},
        {"CR CR LF gives an empty line between", "F0!a\r\r\nF0!b", holding({{0, {"a", "b"}}})},
        {"LF CR is two ends", "F0!a\n\rF0!b", holding({{0, {"a", "b"}}})},
        {"decoded as Windows-1252", "F4!caf\xE9\x80\r\n", holding({{4, {"caf\u00e9\u20ac"}}})},
        {"NUL inside an address", QByteArray("F5!a\0b\r\n", 8),
         holding({{5, {QString::fromUtf16(u"a\0b", 3)}}})},
        {"first ! before the code's place", "!0!a\r\nF!!a\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFavorites(c.bytes), c.expected);
    }
}

TEST(Favorites, FileKeepsLongAddressesAndEveryByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QString::fromLatin1(kFavoritesFileName));

    // Every byte value but the two that end a line.
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            everyByte += char(byte);
    }
    QByteArray longAddress = "http://exemple.test/";
    while (longAddress.size() < 700)
        longAddress += "chemin/page!ancre?q=\xE9t\xE9&";

    const CategoryAddresses categories = holding({
        {0, {cp1252::decode(everyByte)}},
        {4, {QString::fromLatin1(longAddress), ""}},
    });
    writeFavoritesFile(file, categories);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), "F0!" + everyByte + "\r\nF4!" + longAddress + "\r\nF4!\r\n");

    EXPECT_EQ(readFavoritesFile(file), categories);
}

} // namespace
} // namespace lantrove
