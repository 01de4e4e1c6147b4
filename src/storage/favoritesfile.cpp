#include "storage/favoritesfile.h"

#include "storage/cp1252.h"
#include "storage/linefile.h"
#include "storage/linemerge.h"

#include <QBuffer>
#include <string_view>

namespace lantrove {

namespace {

constexpr qsizetype kCodeLength = 2;

constexpr bool codesHaveOneLength()
{
    for (const Category &category : kCategories) {
        if (std::char_traits<char>::length(category.code) != kCodeLength)
            return false;
    }
    return true;
}
static_assert(codesHaveOneLength(), "a line's code is found by its length, and written as two bytes");

// Each address is decoded once, straight into its list, with no list of all
// lines in between.
void addLine(CategoryAddresses &categories, QByteArrayView line)
{
    // No code holds a "!", so a code's "!" is the line's first one.
    if (line.size() <= kCodeLength || line[kCodeLength] != '!')
        return;
    const int row = categoryByCode(std::string_view(line.data(), kCodeLength));
    if (row >= 0)
        categories[row].append(cp1252::decode(line.sliced(kCodeLength + 1)));
}

} // namespace

CategoryAddresses parseFavorites(QByteArrayView bytes)
{
    CategoryAddresses categories;
    forEachLine(bytes, [&categories](QByteArrayView line, QByteArrayView) {
        addLine(categories, line);
    });
    return categories;
}

CategoryAddresses readFavoritesFile(const QString &path, FileStamp *stamp)
{
    CategoryAddresses categories;
    forEachLineOfFile(
        path, [&categories](QByteArrayView line) { addLine(categories, line); }, 256 * 1024, stamp);
    return categories;
}

void writeFavorites(LineWriter &file, const CategoryAddresses &categories)
{
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        const char prefix[] = {kCategories[row].code[0], kCategories[row].code[1], '!'};
        for (const QString &address : categories[row]) {
            file.append(QByteArrayView(prefix, sizeof prefix));
            file.appendLine(address);
        }
    }
}

QByteArray formatFavorites(const CategoryAddresses &categories)
{
    return linesInMemory([&](LineWriter &writer) { writeFavorites(writer, categories); });
}

CategoryAddresses mergeFavorites(const CategoryAddresses &base, const CategoryAddresses &theirs,
                                 const CategoryAddresses &ours)
{
    CategoryAddresses merged;
    for (std::size_t row = 0; row < kCategoryCount; ++row)
        merged[row] = mergeLines(base[row], theirs[row], ours[row]);
    return merged;
}

qsizetype favoritesCount(const CategoryAddresses &categories)
{
    qsizetype count = 0;
    for (const QStringList &list : categories)
        count += list.size();
    return count;
}

qsizetype favoritesDropped(const CategoryAddresses &had, const CategoryAddresses &kept)
{
    qsizetype dropped = 0;
    for (std::size_t row = 0; row < kCategoryCount; ++row)
        dropped += linesDropped(had[row], kept[row]);
    return dropped;
}

void writeFavoritesFile(const QString &path, const CategoryAddresses &categories, const LineFileWrite &how)
{
    writeLineFileWith(
        path, [&categories](LineWriter &file) { writeFavorites(file, categories); }, how);
}

void writeFavoritesFile(const QString &path, const CategoryAddresses &categories)
{
    writeFavoritesFile(path, categories, {});
}

} // namespace lantrove
