#pragma once

#include <QHash>
#include <QString>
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
    // The first title met, cleaned as a name, of each address that has one,
    // added or already in the category.
    QHash<QString, QString> names;
};

// Whether what came is an address at all: queries ("place:") and empty
// ones are not.
bool isIncomingAddress(const QString &raw);

// `titles` go with `incoming`, one for one; missing ones are empty.
ImportPlan planImport(const QStringList &category, const QStringList &incoming, const QStringList &titles = {});

} // namespace lantrove
