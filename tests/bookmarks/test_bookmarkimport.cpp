#include "bookmarks/bookmarkimport.h"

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
    EXPECT_EQ(plan.alreadyInCategory, 2);
    EXPECT_EQ(plan.repeatedInSource, 1);

    // Into an empty category, repeats are the source's own.
    const ImportPlan empty = planImport({}, {"https://a.example/", "https://a.example/", "https://b.example/"});
    EXPECT_EQ(empty.added, (QStringList{"https://a.example/", "https://b.example/"}));
    EXPECT_EQ(empty.alreadyInCategory, 0);
    EXPECT_EQ(empty.repeatedInSource, 1);
}
