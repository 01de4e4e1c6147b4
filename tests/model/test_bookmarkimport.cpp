/*
 * Checks which incoming addresses an import adds to a category and which it counts as duplicates.
 */
#include "model/bookmarkimport.h"

#include <gtest/gtest.h>

using namespace lantrove;

TEST(PlanImport, KeepsTheOrderAndLeavesOutDuplicatesQueriesAndEmptyOnes)
{
    const QStringList category{"https://a.example/", "https://b%0Aexample/"};
    const QStringList incoming{
        "https://c.example/", "https://a.example/", "", "  ", "place:sort=8",
        "https://b\nexample/", // the rule of outside addresses makes it one already there
        "https://d.example/", "https://c.example/", "javascript:alert(1)",
    };
    const ImportPlan plan = planImport(category, incoming);
    EXPECT_EQ(plan.added, (QStringList{"https://c.example/", "https://d.example/", "javascript:alert(1)"}));
    // The three are a.example, b.example with its line break encoded, and the second c.example;
    // blank and place: entries are not counted.
    EXPECT_EQ(plan.duplicates, 3);
}
