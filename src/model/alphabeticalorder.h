#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace lantrove {

// Alphabetical order as a French reader expects it, letter case aside: the
// order of the French collator, always. Most addresses are ASCII, and the
// collator spends most of a sort on them: each ASCII character's place in
// the collator's order is learnt once, so that two addresses that differ
// first in ASCII are ordered without it, with the same answer.
class AlphabeticalOrder {
public:
    AlphabeticalOrder();

    // Less than, equal to or greater than zero, as QCollator::compare.
    int compare(QStringView a, QStringView b) const;
    bool operator()(QStringView a, QStringView b) const { return compare(a, b) < 0; }

    // Sorts the items; equal ones keep their order.
    void sort(QStringList &items) const;

    // Each ASCII character's place in the collator's order: 0 for one it
    // ignores, equal places for equal characters ('a' and 'A'); learnt
    // once per process.
    struct AsciiPlaces {
        std::array<quint8, 0x80> of{};
        bool learnt = false;
    };

private:
    friend class ChunkedSort;

    QCollator collator_;
    const AsciiPlaces &ascii_;
};

} // namespace lantrove
