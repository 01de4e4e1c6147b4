#pragma once

#include <QStringView>
#include <array>
#include <cstddef>
#include <string_view>

namespace lantrove {

// One of the ten fixed categories: its code in the favourites file, the object
// names of its list, button and page, and the button's caption as built.
struct Category {
    const char *code;
    const char *list;
    const char *button;
    const char *page;
    const char *defaultCaption;
};

inline constexpr std::size_t kCategoryCount = 10;

// Table order (F0 to F9) is the order of the favourites file and of the page
// of all categories. Page names do not follow the codes.
inline constexpr std::array<Category, kCategoryCount> kCategories{{
    {"F0", "ListProg", "BtnProg", "Fav4", "Programmation"},
    {"F1", "ListMusi", "BtnMusi", "Fav1", "Musique"},
    {"F2", "ListLogi", "BtnLogi", "Fav2", "Logiciels"},
    {"F3", "ListDelp", "BtnDelp", "Fav3", "DELPHI"},
    {"F4", "ListInte", "BtnInte", "Fav5", "Internet"},
    {"F5", "ListPers", "BtnPerso", "Fav6", "Personnel"},
    {"F6", "ListRess", "BtnRess", "Fav8", "Ressources"},
    {"F7", "ListDive", "BtnDive", "Fav7", "Divers"},
    {"F8", "ListPer1", "BtnPer1", "Fav10", "Perso1"},
    {"F9", "ListPer2", "BtnPer2", "Fav9", "Perso2"},
}};

// The category shown after start-up (DELPHI, F3).
inline constexpr int kStartCategory = 3;

// The order in which the sort option is applied to the lists.
inline constexpr std::array<const char *, kCategoryCount> kSortOrder{
    "ListMusi", "ListLogi", "ListProg", "ListDive", "ListDelp",
    "ListInte", "ListRess", "ListPers", "ListPer1", "ListPer2",
};

// The name of a category whose caption the user left empty: the personal
// ones by their number, the others by their caption as built.
inline const char *uncaptionedName(int row)
{
    return row == 8 ? "Personnel 1" : row == 9 ? "Personnel 2" : kCategories[std::size_t(row)].defaultCaption;
}

// Lookups over the table; each returns the row index, or -1 when no row matches.
// Names and codes are compared exactly, letter case included.
int categoryByCode(QStringView code);
// The same for a code as the favourites file holds it, in bytes.
constexpr int categoryByCode(std::string_view code)
{
    for (std::size_t row = 0; row < kCategories.size(); ++row) {
        if (code == kCategories[row].code)
            return int(row);
    }
    return -1;
}
int categoryByList(QStringView listName);
int categoryByButton(QStringView buttonName);

} // namespace lantrove
