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

} // namespace lantrove
