/*
 * Checks the fixed table of categories and its three lookups, by code, by list name and by button
 * name. Each lookup answers with a row number, or -1 when nothing matches exactly.
 */
#include "model/categorytable.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

using namespace lantrove;

TEST(CategoryTable, EveryLookupFindsItsOwnRowAndNothingElse)
{
    // Every value must lead back to its own row, so one that stood in two rows would fail as well.
    for (int row = 0; row < int(kCategoryCount); ++row) {
        const Category &category = kCategories[row];
        EXPECT_EQ(categoryByCode(QString::fromLatin1(category.code)), row);
        EXPECT_EQ(categoryByList(QString::fromLatin1(category.list)), row);
        EXPECT_EQ(categoryByButton(QString::fromLatin1(category.button)), row);
    }
}

TEST(CategoryTable, NamesAndCodesAreComparedExactly)
{
    for (const char *code : {"f0", "F", "F10", " F0", "F0 ", "G1", ""})
        EXPECT_EQ(categoryByCode(QString::fromLatin1(code)), -1) << code;
    for (const char *list : {"ListBox1", "listprog", "ListProg ", "Edit3", "Labadresse"})
        EXPECT_EQ(categoryByList(QString::fromLatin1(list)), -1) << list;
    EXPECT_EQ(categoryByButton(QStringLiteral("BtnPers")), -1);
}

TEST(CategoryTable, CodesRunF0ToF9AndPagesFollowTheirOwnNumbering)
{
    QSet<QString> pages;
    for (int row = 0; row < int(kCategoryCount); ++row) {
        EXPECT_EQ(QString::fromLatin1(kCategories[row].code), QStringLiteral("F%1").arg(row));
        pages.insert(QString::fromLatin1(kCategories[row].page));
    }
    // A set drops repeats, so an equal size means that no two categories share a page.
    EXPECT_EQ(pages.size(), int(kCategoryCount));
    // The page number cannot be worked out from the row: row 8 has Fav10 and row 9 has Fav9.
    EXPECT_STREQ(kCategories[0].page, "Fav4");
    EXPECT_STREQ(kCategories[8].page, "Fav10");
    EXPECT_STREQ(kCategories[9].page, "Fav9");
    EXPECT_STREQ(kCategories[kStartCategory].button, "BtnDelp");
}
