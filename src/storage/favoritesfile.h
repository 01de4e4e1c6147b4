#pragma once

#include "model/categorytable.h"

#include <QString>
#include <QStringList>
#include <array>

namespace lantrove {

inline constexpr const char *kFavoritesFileName = "favoris.fvx";

// The addresses of the ten categories, in category-table order.
using CategoryAddresses = std::array<QStringList, kCategoryCount>;

// Each line "<code>!<address>" adds the address to its category; the code is
// the text before the first "!" and must equal a table code exactly. Any other
// line is skipped without a word.
CategoryAddresses parseFavorites(const QStringList &lines);

// The lines of the file: categories in table order, items top to bottom.
QStringList formatFavorites(const CategoryAddresses &categories);

} // namespace lantrove
