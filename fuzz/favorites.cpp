// The favourites file as start-up reads it and a close writes it, through
// the program's own file functions.
#include "check.h"
#include "check_files.h"
#include "storage/cp1252.h"
#include "storage/favoritesfile.h"

using namespace lantrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    const QString path = fuzzing::layFile("favoris.fvx", bytes);
    const CategoryAddresses categories = readFavoritesFile(path);
    FUZZ_CHECK(parseFavorites(bytes) == categories);

    // Kept: the lines "F<digit>!<address>", each address byte for byte, in
    // file order within its category; written back in table order.
    std::array<std::vector<std::string>, kCategoryCount> expected;
    for (const std::string &line : fuzzing::referenceLines(bytes)) {
        if (line.size() >= 3 && line[0] == 'F' && line[1] >= '0' && line[1] <= '9' && line[2] == '!')
            expected[size_t(line[1] - '0')].push_back(line.substr(3));
    }
    std::string written;
    for (size_t row = 0; row < kCategoryCount; ++row) {
        FUZZ_CHECK(size_t(categories[row].size()) == expected[row].size());
        for (size_t i = 0; i < expected[row].size(); ++i) {
            FUZZ_CHECK(fuzzing::toStd(cp1252::encode(categories[row][qsizetype(i)])) ==
                       expected[row][i]);
            written += kCategories[row].code + ("!" + expected[row][i]) + "\r\n";
        }
    }
    writeFavoritesFile(path, categories);
    FUZZ_CHECK(fuzzing::toStd(fuzzing::bytesOfFile(path)) == written);
    FUZZ_CHECK(fuzzing::toStd(formatFavorites(categories)) == written);
    return 0;
}
