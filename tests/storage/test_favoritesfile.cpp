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
        EXPECT_EQ(parseFavorites(c.lines), c.expected);
    }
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
        EXPECT_EQ(formatFavorites(c.categories), c.lines);
        EXPECT_EQ(parseFavorites(c.lines), c.categories);
    }
}

TEST(Favorites, LinesEndedAnyWayAreSeparateLines)
{
    EXPECT_EQ(parseFavorites(splitLines("F0!a\nF1!b\rF2!c\r\nF3!d\n\nF4!e\r")),
              holding({{0, {"a"}}, {1, {"b"}}, {2, {"c"}}, {3, {"d"}}, {4, {"e"}}}));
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
    writeLineFile(file, formatFavorites(categories));

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), "F0!" + everyByte + "\r\nF4!" + longAddress + "\r\nF4!\r\n");

    EXPECT_EQ(parseFavorites(readLineFile(file)), categories);
}

} // namespace
} // namespace lantrove
