/*
 * Checks the rules that decide, from the name of the source list, whether a drop is accepted. The
 * two category functions answer with the index of the source list in kCategories, or -1 for a
 * refusal.
 */
#include "dragdrop/droprules.h"
#include "model/categorytable.h"

#include <QString>
#include <gtest/gtest.h>

using namespace lantrove;

TEST(DropRules, OnlyTheCaptureListFeedsTheGreenBoxAndTheCategoryLists)
{
    // The match is exact: a change of case or a missing last digit is enough to refuse.
    EXPECT_TRUE(isCaptureList(u"ListBox1"));
    for (const char16_t *other : {u"listbox1", u"ListBox", u"ListDelp", u"Edit3", u"Labadresse", u""})
        EXPECT_FALSE(isCaptureList(other)) << QString::fromUtf16(other).toStdString();
}

TEST(DropRules, AButtonTakesFromTheNineOtherCategoryListsOnly)
{
    for (int button = 0; button < int(kCategoryCount); ++button) {
        for (int list = 0; list < int(kCategoryCount); ++list) {
            const QString source = QString::fromLatin1(kCategories[list].list);
            // A list dropped on its own button is refused: button 3 gives -1 for list 3, but 4 for
            // list 4.
            EXPECT_EQ(categoryMovedOntoButton(button, source), list == button ? -1 : list)
                << button << " " << list;
        }
        for (const char16_t *other : {u"ListBox1", u"Edit3", u"Labadresse", u"listprog", u"BtnProg"})
            EXPECT_EQ(categoryMovedOntoButton(button, other), -1);
    }
}

TEST(DropRules, TheAddressBoxTakesFromAnyCategoryListOnly)
{
    // No list is left out here, unlike with the buttons.
    for (int list = 0; list < int(kCategoryCount); ++list)
        EXPECT_EQ(categoryCopiedIntoAddressBox(QString::fromLatin1(kCategories[list].list)), list);
    for (const char16_t *other : {u"ListBox1", u"Edit3", u"Labadresse", u"ComboBoxUrl"})
        EXPECT_EQ(categoryCopiedIntoAddressBox(other), -1);
}
