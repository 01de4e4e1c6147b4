#include "bookmarks/bookmarkimport.h"

#include "model/addressnames.h"
#include "model/outsideaddress.h"

#include <QSet>

namespace lantrove {

bool isIncomingAddress(const QString &raw)
{
    return !raw.trimmed().isEmpty() && !raw.startsWith(u"place:");
}

ImportPlan planImport(const QStringList &category, const QStringList &incoming, const QStringList &titles)
{
    ImportPlan plan;
    const QSet<QString> inCategory(category.begin(), category.end());
    QSet<QString> taken;
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        const QString &raw = incoming[i];
        if (!isIncomingAddress(raw))
            continue;
        QString address = addressFromOutside(raw);
        // A bookmark met again may bring the title the first one lacked.
        if (i < titles.size() && !titles[i].isEmpty() && !plan.names.contains(address)) {
            if (QString name = cleanName(titles[i]); !name.isEmpty())
                plan.names.insert(address, std::move(name));
        }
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
