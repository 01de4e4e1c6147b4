#pragma once

#include <QStringList>

namespace lantrove {

// Three-way merge of a list of lines, for a file that changed on disk while
// the program held it: base is what was read, theirs what the disk holds
// now, ours what the program holds. Lines are counted, not placed: the
// additions of both sides are kept and the deletions of both sides applied;
// the same change made on both sides counts once. Our order comes first,
// their additions follow in their order.
QStringList mergeLines(const QStringList &base, const QStringList &theirs, const QStringList &ours);

// How many of the lines of had are missing from kept, counting each copy of
// a line.
qsizetype linesDropped(const QStringList &had, const QStringList &kept);

// A merge that drops more than half of what the user had is no merge the
// user would want: a file emptied, truncated or replaced by junk elsewhere.
constexpr bool dropsMost(qsizetype dropped, qsizetype had)
{
    return dropped * 2 > had;
}

} // namespace lantrove
