#include "storage/linemerge.h"

#include <QHash>
#include <algorithm>

namespace lantrove {

namespace {

using Counts = QHash<QString, qsizetype>;

Counts countsOf(const QStringList &lines)
{
    Counts counts;
    counts.reserve(lines.size());
    for (const QString &line : lines)
        ++counts[line];
    return counts;
}

// How a line's count changes: two changes the same way are one change (the
// larger), opposite ones add up.
qsizetype combined(qsizetype ourChange, qsizetype theirChange)
{
    if (ourChange > 0 && theirChange > 0)
        return std::max(ourChange, theirChange);
    if (ourChange < 0 && theirChange < 0)
        return std::min(ourChange, theirChange);
    return ourChange + theirChange;
}

} // namespace

QStringList mergeLines(const QStringList &base, const QStringList &theirs, const QStringList &ours)
{
    // Nothing changed on disk, or it holds our own lines: ours stands.
    if (theirs == base || theirs == ours)
        return ours;
    const Counts baseCounts = countsOf(base);
    const Counts theirCounts = countsOf(theirs);
    const Counts ourCounts = countsOf(ours);

    // How many of each line the result holds.
    Counts wanted;
    const auto want = [&](const QString &line) {
        if (wanted.contains(line))
            return;
        const qsizetype was = baseCounts.value(line);
        wanted.insert(line, was + combined(ourCounts.value(line) - was, theirCounts.value(line) - was));
    };
    for (const QString &line : ours)
        want(line);
    for (const QString &line : theirs)
        want(line);

    QStringList merged;
    merged.reserve(std::max(ours.size(), theirs.size()));
    // Our lines in our order, the first ones of a line kept when the other
    // side deleted some of it.
    Counts taken;
    for (const QString &line : ours) {
        qsizetype &count = taken[line];
        if (count < wanted.value(line)) {
            merged.append(line);
            ++count;
        }
    }
    // Their additions: the last ones of a line, in their order.
    Counts seen;
    for (const QString &line : theirs) {
        const qsizetype added = wanted.value(line) - taken.value(line);
        const qsizetype occurrence = seen[line]++;
        if (added > 0 && occurrence >= theirCounts.value(line) - added)
            merged.append(line);
    }
    return merged;
}

qsizetype linesDropped(const QStringList &had, const QStringList &kept)
{
    Counts left = countsOf(kept);
    qsizetype dropped = 0;
    for (const QString &line : had) {
        qsizetype &count = left[line];
        if (count > 0)
            --count;
        else
            ++dropped;
    }
    return dropped;
}

} // namespace lantrove
