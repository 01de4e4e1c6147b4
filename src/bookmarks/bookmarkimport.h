#pragma once

#include <QStringList>

namespace lantrove {

// What bringing addresses into a category adds: the new ones in their order,
// each under the rule of every outside address (control characters
// encoded), without those already in the category or already taken;
// queries and empty addresses are no addresses.
struct ImportPlan {
    QStringList added;
    int alreadyInCategory = 0; // left out: the category holds them
    int repeatedInSource = 0;  // left out: what came holds them more than once
};

ImportPlan planImport(const QStringList &category, const QStringList &incoming);

} // namespace lantrove
