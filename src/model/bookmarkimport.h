#pragma once

#include <QStringList>

namespace lantrove {

// What bringing addresses into a category adds: the new ones in their order,
// each under the rule of every outside address (control characters
// encoded), without those already in the category or already taken;
// queries and empty addresses are no addresses.
struct ImportPlan {
    QStringList added;
    int duplicates = 0; // left out: already in the category, or twice in what came
};

ImportPlan planImport(const QStringList &category, const QStringList &incoming);

} // namespace lantrove
