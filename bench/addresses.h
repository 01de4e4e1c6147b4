#pragma once

#include "storage/favoritesfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lantrove::bench {

// A reproducible set of favourites: web addresses and a few file paths of
// the lengths people keep (most 40 to 120 characters, some far longer),
// spread over the ten categories as a user files them (the programming and
// software categories large, the two personal ones small).
CategoryAddresses generateFavorites(int count);

// One address list of the same kind, for the capture list and insertions.
QStringList generateAddresses(int count, quint64 seed);

// The favourites file's bytes for those categories, as the program writes it.
QByteArray favoritesFileBytes(const CategoryAddresses &categories);

// A settings file as the program writes it, with the user's own texts.
QByteArray settingsFileBytes();

qsizetype addressCount(const CategoryAddresses &categories);

} // namespace lantrove::bench
