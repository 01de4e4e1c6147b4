#include "model/listchanges.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// A step taken on one list, then a change the history does not see, then
// the undo: the address goes back where it was, or as near as the list now
// allows.
struct Case {
    const char *name;
    QStringList start;
    bool sorted;
    std::function<ListChange(AddressList &)> step;
    std::function<void(AddressList &)> unseen;
    QStringList afterUndo;
};

TEST(ListChanges, UndoPutsBackWhereItWasOrWhereTheListNowTakesIt)
{
    const Case cases[] = {
        {"a deletion back at its index", {"a", "b", "c"}, false,
         [](AddressList &l) { return removeRecorded(l, 0, 1); }, [](AddressList &) {}, {"a", "b", "c"}},
        {"a deletion back in a list sorted since", {"c", "b", "a"}, false,
         [](AddressList &l) { return removeRecorded(l, 0, 0); }, [](AddressList &l) { l.setSorted(true); },
         {"a", "b", "c"}},
        {"a duplicate back between its equals", {"a", "b", "b", "c"}, true,
         [](AddressList &l) { return removeRecorded(l, 0, 1); }, [](AddressList &) {}, {"a", "b", "b", "c"}},
        {"a filing taken out though an address came before it", {"b", "c"}, true,
         [](AddressList &l) { return addRecorded(l, 0, QStringLiteral("bb")); },
         [](AddressList &l) { l.add(QStringLiteral("a")); }, {"a", "b", "c"}},
        {"the filed copy taken out, not an equal one", {"x", "y"}, false,
         [](AddressList &l) { return addRecorded(l, 0, QStringLiteral("x")); },
         [](AddressList &l) { l.add(QStringLiteral("z")); }, {"x", "y", "z"}},
        {"a clearing keeps what was added since", {"a", "b"}, false,
         [](AddressList &l) { return replaceRecorded(l, 0, [&l] { l.clear(); }); },
         [](AddressList &l) { l.add(QStringLiteral("n")); }, {"a", "b", "n"}},
        {"a deletion whose list shrank since goes at the end", {"a", "b", "c"}, false,
         [](AddressList &l) { return removeRecorded(l, 0, 2); }, [](AddressList &l) { l.removeAt(0); },
         {"b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AddressList list;
        list.assign(c.start);
        list.setSorted(c.sorted);
        UndoStep step{QStringLiteral("x"), {c.step(list)}};
        c.unseen(list);
        applyStep(step, false, [&](int) -> AddressList & { return list; });
        EXPECT_EQ(list.items(), c.afterUndo);
    }
}

TEST(ListChanges, HistoryRedoesUntilSomethingNewIsDone)
{
    UndoHistory history;
    EXPECT_FALSE(history.takeUndo());
    history.record({QStringLiteral("one"), {}});
    history.record({QStringLiteral("two"), {}});
    EXPECT_EQ(history.takeUndo()->what, QStringLiteral("two"));
    EXPECT_EQ(history.nextRedo()->what, QStringLiteral("two"));
    EXPECT_EQ(history.takeRedo()->what, QStringLiteral("two"));
    EXPECT_FALSE(history.takeRedo());
    history.takeUndo();
    history.record({QStringLiteral("three"), {}});
    EXPECT_EQ(history.nextRedo(), nullptr);
    EXPECT_EQ(history.takeUndo()->what, QStringLiteral("three"));
    EXPECT_EQ(history.takeUndo()->what, QStringLiteral("one"));
}

} // namespace
