#include "model/categorytable.h"

#include <QLatin1StringView>

namespace lantrove {

namespace {

template <typename Field>
int findRow(QStringView wanted, Field field)
{
    for (std::size_t row = 0; row < kCategories.size(); ++row) {
        if (wanted == QLatin1StringView(kCategories[row].*field))
            return int(row);
    }
    return -1;
}

} // namespace

int categoryByCode(QStringView code) { return findRow(code, &Category::code); }
int categoryByList(QStringView listName) { return findRow(listName, &Category::list); }
int categoryByButton(QStringView buttonName) { return findRow(buttonName, &Category::button); }

} // namespace lantrove
