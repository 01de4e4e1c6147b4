#include "storage/favoritesfile.h"

#include <QLatin1StringView>

namespace lantrove {

CategoryAddresses parseFavorites(const QStringList &lines)
{
    CategoryAddresses categories;
    for (const QString &line : lines) {
        const qsizetype bang = line.indexOf(u'!');
        if (bang < 0)
            continue;
        const int row = categoryByCode(QStringView(line).first(bang));
        if (row < 0)
            continue;
        categories[row].append(line.sliced(bang + 1));
    }
    return categories;
}

QStringList formatFavorites(const CategoryAddresses &categories)
{
    QStringList lines;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        const QLatin1StringView code(kCategories[row].code);
        for (const QString &address : categories[row]) {
            QString line;
            line.reserve(code.size() + 1 + address.size());
            line += code;
            line += u'!';
            line += address;
            lines.append(line);
        }
    }
    return lines;
}

} // namespace lantrove
