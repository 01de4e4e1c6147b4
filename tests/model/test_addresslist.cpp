/*
 * Pins down how the address list behaves as a container and as a Qt item model. Items go in one by
 * one or in bulk, and the sorted switch decides whether an addition goes to its alphabetical place
 * or to the end. What views get through data() is shortened, while items() gives the whole text.
 * Positions outside the list raise the application's own Error.
 */
#include "model/addresslist.h"
#include "platform/displaytext.h"
#include "platform/error.h"

#include "support/qtprint.h"

#include <QItemSelectionModel>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// Adds one item at a time, so that in a sorted list each addition has to find its own place.
QStringList addAll(AddressList &list, const QStringList &addresses)
{
    for (const QString &address : addresses)
        list.add(address);
    return list.items();
}

} // namespace

TEST(AddressList, UnsortedKeepsTheOrderOfAddingWithEmptyItemsAndDuplicates)
{
    AddressList list;
    EXPECT_EQ(addAll(list, {"b", "", "a", "b"}), (QStringList{"b", "", "a", "b"}));
    list.removeAt(0);
    EXPECT_EQ(list.items(), (QStringList{"", "a", "b"}));
}

TEST(AddressList, SortedPlacesEachAdditionAlphabeticallyLetterCaseAside)
{
    // In the third case "b" and "B" count as equal and keep their order; "a" goes before them and
    // the new "b" after its equals, giving a, b, B, b.
    const struct {
        QStringList present;
        QStringList added;
        QStringList expected;
    } cases[] = {
        {{}, {"c", "a", "b"}, {"a", "b", "c"}},
        {{"Zèbre", "abc", "Été"}, {}, {"abc", "Été", "Zèbre"}},
        {{"b", "B"}, {"a", "b"}, {"a", "b", "B", "b"}},          // equals stay, side by side
        {{"http://b", "http://A"}, {"http://a"}, {"http://A", "http://a", "http://b"}},
        {{"x"}, {""}, {"", "x"}},
    };
    for (const auto &c : cases) {
        AddressList list;
        list.appendAll(c.present);
        list.setSorted(true);
        EXPECT_EQ(addAll(list, c.added), c.expected) << c.present.join(',').toStdString();
    }
}

TEST(AddressList, SortingOffKeepsTheSortedOrderAndAddsAtTheEnd)
{
    AddressList list;
    list.appendAll({"c", "a", "b"});
    list.setSorted(true);
    // Switching on twice must change nothing, and switching off does not bring back the order c,
    // a, b.
    list.setSorted(true);
    list.setSorted(false);
    EXPECT_EQ(addAll(list, {"a"}), (QStringList{"a", "b", "c", "a"}));
}

TEST(AddressList, TheSelectedRowKeepsItsNumberWhenTheListIsSorted)
{
    AddressList list;
    list.appendAll({"c", "a", "b"});
    QItemSelectionModel selection(&list);
    // Row 0 holds "c" when it is selected and "a" after sorting: the selection stays with the row
    // and does not follow the item.
    selection.select(list.index(0), QItemSelectionModel::ClearAndSelect);
    list.setSorted(true);
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows().constFirst().row(), 0);
    EXPECT_EQ(list.at(0), "a");
}

TEST(AddressList, ReadingOrRemovingANonexistentItemIsTheListIndexError)
{
    AddressList list;
    list.appendAll({"a"});
    // The nearest positions outside a list of one item, on either side.
    for (int index : {-1, 1}) {
        try {
            list.at(index);
            ADD_FAILURE() << index;
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Indice de liste hors limites (%1)").arg(index));
        }
        EXPECT_THROW(list.removeAt(index), Error);
    }
    EXPECT_EQ(list.count(), 1);
}

TEST(AddressList, AHugeItemShowsItsBeginningAndStaysWhole)
{
    AddressList list;
    // One character over the limit, so exactly the final "b" is missing from what is shown.
    const QString huge = QString(kMaxShownLength, u'a') + u'b';
    // A character beyond the basic plane across the limit is left out whole.
    const QString wide = QString(kMaxShownLength - 1, u'a') + QStringLiteral("\U0001F600b");
    list.assign({huge, QStringLiteral("court"), wide});
    EXPECT_EQ(list.data(list.index(0)).toString(), huge.left(kMaxShownLength));
    EXPECT_EQ(list.data(list.index(1)).toString(), QStringLiteral("court"));
    EXPECT_EQ(list.data(list.index(2)).toString(), wide.left(kMaxShownLength - 1));
    EXPECT_EQ(list.items().first(), huge);
    EXPECT_EQ(list.items().last(), wide);
}
