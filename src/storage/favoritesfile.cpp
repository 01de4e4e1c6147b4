#include "storage/favoritesfile.h"

#include "storage/cp1252.h"
#include "storage/linefile.h"

#include <cstring>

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
static_assert(codesHaveOneLength(), "a line's code is found by its length");

int rowOfCode(const char *code)
{
    for (std::size_t row = 0; row < kCategories.size(); ++row) {
        if (std::memcmp(kCategories[row].code, code, kCodeLength) == 0)
            return int(row);
    }
    return -1;
}

} // namespace

// One pass over the bytes: each address is decoded once, straight into its
// list, with no list of all lines in between.
CategoryAddresses parseFavorites(QByteArrayView bytes)
{
    CategoryAddresses categories;
    forEachLine(bytes, [&categories](QByteArrayView line, QByteArrayView) {
        // No code holds a "!", so a code's "!" is the line's first one.
        if (line.size() <= kCodeLength || line[kCodeLength] != '!')
            return;
        const int row = rowOfCode(line.data());
        if (row >= 0)
            categories[row].append(cp1252::decode(line.sliced(kCodeLength + 1)));
    });
    return categories;
}

QByteArray formatFavorites(const CategoryAddresses &categories)
{
    qsizetype length = 0;
    for (const QStringList &addresses : categories) {
        for (const QString &address : addresses)
            length += kCodeLength + 1 + address.size() + 2;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    char *out = bytes.data();
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        const char *code = kCategories[row].code;
        for (const QString &address : categories[row]) {
            std::memcpy(out, code, kCodeLength);
            out[kCodeLength] = '!';
            out += kCodeLength + 1;
            out += cp1252::encodeInto(address, out);
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace lantrove
