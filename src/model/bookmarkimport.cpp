#include "model/bookmarkimport.h"

#include "model/outsideaddress.h"

#include <QSet>

namespace lantrove {

ImportPlan planImport(const QStringList &category, const QStringList &incoming)
{
    ImportPlan plan;
    QSet<QString> present(category.begin(), category.end());
    for (const QString &raw : incoming) {
        if (raw.trimmed().isEmpty() || raw.startsWith(u"place:"))
            continue;
        QString address = addressFromOutside(raw);
        if (present.contains(address)) {
            ++plan.duplicates;
            continue;
        }
        present.insert(address);
        plan.added.append(std::move(address));
    }
    return plan;
}

} // namespace lantrove
