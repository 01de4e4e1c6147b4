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
struct FileStamp;
struct LineFileWrite;

// The same from the file, read in pieces; throws Error::cannotOpen(path).
CategoryAddresses readFavoritesFile(const QString &path, FileStamp *stamp = nullptr);

class LineWriter;

// The file's lines: categories in table order, items top to bottom.
void writeFavorites(LineWriter &file, const CategoryAddresses &categories);
// The same as the file's bytes, each line ended by CR LF.
QByteArray formatFavorites(const CategoryAddresses &categories);
// Three-way merge of each category's list (mergeLines), for a file that
// changed on disk while the program held it.
CategoryAddresses mergeFavorites(const CategoryAddresses &base, const CategoryAddresses &theirs,
                                 const CategoryAddresses &ours);
// The number of addresses, and how many of had's are missing from kept
// (linesDropped, category by category).
qsizetype favoritesCount(const CategoryAddresses &categories);
qsizetype favoritesDropped(const CategoryAddresses &had, const CategoryAddresses &kept);

// Replaces the file, with the errors of writeLineFile.
void writeFavoritesFile(const QString &path, const CategoryAddresses &categories, const LineFileWrite &how);
void writeFavoritesFile(const QString &path, const CategoryAddresses &categories);

} // namespace lantrove
