#include "addresses.h"

#include "storage/cp1252.h"

#include <array>

namespace lantrove::bench {

namespace {

// A small, fixed generator: the same set on every run and every machine.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    quint64 next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    int below(int n) { return int(next() % quint64(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T &pick(const std::array<T, N> &from) { return from[below(int(N))]; }

private:
    quint64 state_;
};

constexpr std::array<const char *, 48> kWords{
    "accueil", "article", "blog",     "forum",   "programmation", "composants", "delphi",
    "pascal",  "musique", "album",    "concert", "logiciels",     "telechargement", "outils",
    "internet", "reseau", "securite", "perso",   "photos",        "vacances", "recettes",
    "cuisine", "tutoriel", "exemples", "sources", "documentation", "api",     "reference",
    "wiki",    "news",    "actualites", "sport", "jeux",          "cartes",   "meteo",
    "annuaire", "ressources", "divers", "guide", "faq",           "index",    "archives",
    "2003",    "2004",    "fr",       "en",      "download",      "page"};

constexpr std::array<const char *, 8> kTlds{".fr", ".com", ".org", ".net", ".de",
                                            ".be", ".ch", ".info"};

constexpr std::array<const char *, 6> kSuffixes{".html", ".htm", ".php", ".asp", "/", ""};

// Share of each category, in table order F0..F9, in per mille.
constexpr std::array<int, kCategoryCount> kShares{180, 80, 140, 200, 120, 80, 90, 60, 30, 20};

QString makeAddress(Random &random)
{
    QString a;
    a.reserve(160);
    const int kind = random.below(100);
    if (kind < 3) {
        // A local file, with the accents a French user's folders have.
        a += QStringLiteral("C:\\Documents and Settings\\Utilisateur\\Mes documents\\");
        a += QString::fromLatin1(random.pick(kWords));
        a += QStringLiteral("\\r\u00e9sum\u00e9 ");
        a += QString::number(random.below(1000));
        a += QStringLiteral(".htm");
        return a;
    }
    a += kind < 80 ? QStringLiteral("https://") : kind < 97 ? QStringLiteral("http://")
                                                            : QStringLiteral("ftp://");
    if (random.chance(60))
        a += QStringLiteral("www.");
    a += QString::fromLatin1(random.pick(kWords));
    if (random.chance(50)) {
        a += u'-';
        a += QString::fromLatin1(random.pick(kWords));
    }
    a += QString::fromLatin1(random.pick(kTlds));
    const int segments = random.below(5);
    for (int i = 0; i < segments; ++i) {
        a += u'/';
        a += QString::fromLatin1(random.pick(kWords));
        if (random.chance(30)) {
            a += u'_';
            a += QString::number(random.below(100000));
        }
    }
    if (segments > 0 || random.chance(50)) {
        a += u'/';
        a += QString::fromLatin1(random.pick(kWords));
        a += QString::fromLatin1(random.pick(kSuffixes));
    }
    if (random.chance(30)) {
        a += QStringLiteral("?id=");
        a += QString::number(random.next() % 10000000);
        const int more = random.below(4);
        for (int i = 0; i < more; ++i) {
            a += u'&';
            a += QString::fromLatin1(random.pick(kWords));
            a += u'=';
            a += QString::fromLatin1(random.pick(kWords));
        }
    }
    if (random.chance(5)) {
        // Tracking and session tails make a few addresses long.
        a += a.contains(u'?') ? QStringLiteral("&session=") : QStringLiteral("?session=");
        const int length = 40 + random.below(200);
        for (int i = 0; i < length; ++i)
            a += QChar(u'a' + random.below(26));
    }
    if (random.chance(5)) {
        a += u'#';
        a += QString::fromLatin1(random.pick(kWords));
    }
    return a;
}

int categoryFor(Random &random)
{
    int roll = random.below(1000);
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        if (roll < kShares[row])
            return int(row);
        roll -= kShares[row];
    }
    return int(kCategoryCount) - 1;
}

} // namespace

CategoryAddresses generateFavorites(int count)
{
    Random random(1);
    CategoryAddresses categories;
    for (int i = 0; i < count; ++i) {
        const int row = categoryFor(random);
        categories[row].append(makeAddress(random));
    }
    return categories;
}

QStringList generateAddresses(int count, quint64 seed)
{
    Random random(seed);
    QStringList addresses;
    addresses.reserve(count);
    for (int i = 0; i < count; ++i)
        addresses.append(makeAddress(random));
    return addresses;
}

QByteArray favoritesFileBytes(const CategoryAddresses &categories)
{
    return formatFavorites(categories);
}

QByteArray settingsFileBytes()
{
    return cp1252::encode(QStringLiteral("[General]\r\n"
                                         "Titre Page Html=Mes adresses pr\u00e9f\u00e9r\u00e9es\r\n"
                                         "Couleur Page Html=#FFFFCC\r\n"
                                         "Couleur Visuelle=13434879\r\n"
                                         "[Favoris]\r\n"
                                         "Rubrique Perso1=Jeux\r\n"
                                         "Rubrique Perso2=Cuisine\r\n"
                                         "Titre Rubrique Perso1=Jeux\r\n"
                                         "Titre Rubrique Perso2=Cuisine\r\n"));
}

qsizetype addressCount(const CategoryAddresses &categories)
{
    qsizetype n = 0;
    for (const QStringList &list : categories)
        n += list.size();
    return n;
}

} // namespace lantrove::bench
