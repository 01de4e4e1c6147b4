#include "storage/favoritesfile.h"
#include "storage/linemerge.h"
#include "storage/settings.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace lantrove {
namespace {

TEST(MergeLines, BothSidesChangesAreKept)
{
    struct Case {
        const char *name;
        QStringList base, theirs, ours, merged;
    };
    const Case cases[] = {
        {"nothing changed on disk: ours", {"a", "b"}, {"a", "b"}, {"b", "c"}, {"b", "c"}},
        {"the disk holds ours already", {"a"}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"additions of both, ours first", {"a"}, {"a", "t"}, {"a", "o"}, {"a", "o", "t"}},
        {"deletions of both", {"a", "b", "c"}, {"a", "c"}, {"a", "b"}, {"a"}},
        {"their deletion of a line we moved", {"a", "b"}, {"b"}, {"b", "a"}, {"b"}},
        {"our order, their additions in theirs", {"a", "b"}, {"x", "b", "a", "y"}, {"b", "a"},
         {"b", "a", "x", "y"}},
        {"the same addition on both sides counts once", {"a"}, {"a", "n"}, {"n", "a"}, {"n", "a"}},
        {"the same deletion on both sides counts once", {"a", "a", "b"}, {"a", "b"}, {"a", "b"},
         {"a", "b"}},
        {"we delete, they add another copy", {"a"}, {"a", "a"}, {}, {"a"}},
        {"duplicates kept as counted", {"a"}, {"a", "a"}, {"a", "b", "a"}, {"a", "b", "a"}},
        {"they emptied the file", {"a", "b"}, {}, {"a", "b", "c"}, {"c"}},
        {"no base (the file was new)", {}, {"t"}, {"o"}, {"o", "t"}},
        {"empty lines are lines", {"", "a"}, {"a"}, {"", "a", ""}, {"", "a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeLines(c.base, c.theirs, c.ours), c.merged);
    }
}

// A move from one category to another, made on either side, is a deletion
// in one list and an addition in the other.
TEST(MergeFavorites, EachCategoryOnItsOwnSoMovesOnEitherSideHold)
{
    CategoryAddresses base;
    base[0] = {"a", "b"};
    base[3] = {"c"};
    CategoryAddresses theirs = base; // they moved b to F9 and added d to F3
    theirs[0] = {"a"};
    theirs[9] = {"b"};
    theirs[3] = {"c", "d"};
    CategoryAddresses ours = base; // we moved a to F3 and added e to F0
    ours[0] = {"b", "e"};
    ours[3] = {"a", "c"};

    CategoryAddresses merged;
    merged[0] = {"e"};
    merged[3] = {"a", "c", "d"};
    merged[9] = {"b"};
    EXPECT_EQ(mergeFavorites(base, theirs, ours), merged);
}

TEST(WriteChangedSettings, OurChangedKeysWinEveryOtherLineOfTheDiskStays)
{
    Settings read;
    read.pageTitle = "titre";
    read.swatchColor = 255;
    read.perso1Title = "Jeux";
    Settings current = read;
    current.pageTitle = "le nôtre";
    current.perso2Edit = "nouveau";

    // The disk changed the title too, and the colour, and removed a key.
    IniFile disk = IniFile::fromBytes("[General]\r\nTitre Page Html=le leur\r\nCouleur Visuelle=16711680\r\n"
                                      "Autre=x\r\n[Favoris]\r\nTitre Rubrique Perso2=Cuisine\r\n");
    writeChangedSettings(disk, read, current);
    EXPECT_EQ(disk.toBytes(), QByteArray("[General]\r\nTitre Page Html=le n\xf4tre\r\nCouleur Visuelle=16711680\r\n"
                                         "Autre=x\r\n[Favoris]\r\nTitre Rubrique Perso2=Cuisine\r\n"
                                         "Rubrique Perso2=nouveau\r\n"));
}

} // namespace
} // namespace lantrove
