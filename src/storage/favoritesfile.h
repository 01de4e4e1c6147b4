#pragma once

#include "model/categorytable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>

namespace lantrove {

inline constexpr const char *kFavoritesFileName = "favoris.fvx";

// The addresses of the ten categories, in category-table order.
using CategoryAddresses = std::array<QStringList, kCategoryCount>;

// From the file's bytes (Windows-1252, lines as splitLines cuts them): each
// line "<code>!<address>" adds the address to its category; the code is the
// text before the first "!" and must equal a table code exactly. Any other
// line is skipped without a word.
CategoryAddresses parseFavorites(QByteArrayView bytes);

// The file's bytes: categories in table order, items top to bottom, each line
// ended by CR LF.
QByteArray formatFavorites(const CategoryAddresses &categories);

} // namespace lantrove
