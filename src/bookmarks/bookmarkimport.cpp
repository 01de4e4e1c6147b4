#include "bookmarks/bookmarkimport.h"

#include "model/outsideaddress.h"

#include <QSet>

namespace lantrove {

ImportPlan planImport(const QStringList &category, const QStringList &incoming)
{
    ImportPlan plan;
    const QSet<QString> inCategory(category.begin(), category.end());
    QSet<QString> taken;
    for (const QString &raw : incoming) {
        if (raw.trimmed().isEmpty() || raw.startsWith(u"place:"))
            continue;
        QString address = addressFromOutside(raw);
        if (inCategory.contains(address)) {
            ++plan.alreadyInCategory;
            continue;
        }
        if (taken.contains(address)) {
            ++plan.repeatedInSource;
            continue;
        }
        taken.insert(address);
        plan.added.append(std::move(address));
    }
    return plan;
}

} // namespace lantrove
