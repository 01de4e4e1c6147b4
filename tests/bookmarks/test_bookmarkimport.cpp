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

// Each address is named by the first title it comes with that is one, as
// it is filed; those the category holds are named too.
TEST(PlanImport, NamesEachAddressByItsFirstTitle)
{
    const QStringList incoming{
        "https://a.example/",  "https://a.example/", "https://b\nexample/", "https://c.example/",
        "https://c.example/", "https://d.example/", "https://e.example/",
    };
    const QStringList titles{
        "", "  « Été »\n à Paris ", "Déjà là", "Premier", "Second", " \t ",
    }; // one short: the last address has none
    const ImportPlan plan = planImport({"https://b%0Aexample/"}, incoming, titles);
    EXPECT_EQ(plan.added, (QStringList{"https://a.example/", "https://c.example/", "https://d.example/",
                                       "https://e.example/"}));
    const QHash<QString, QString> expected{
        {"https://a.example/", "« Été » à Paris"},
        {"https://b%0Aexample/", "Déjà là"},
        {"https://c.example/", "Premier"},
    };
    EXPECT_EQ(plan.names, expected);
}
