#include "model/addresssearch.h"

#include <gtest/gtest.h>

using namespace lantrove;

namespace {

const QStringList kCapture{"http://capture.example/CAFE-x", "xa"};
const QStringList kFirst{"http://Élève.example/Café", "bx", "https://ŒUVRE.fr/straße", "line\nfeed"};
const QStringList kSecond{"http://delphi.example/cafe/cafe", ""};

AddressSearch indexed()
{
    AddressSearch search;
    // The numbers 0 and 3 leave a gap, so a result must carry the number it was given and not the
    // position of its list.
    search.index({{0, &kFirst}, {3, &kSecond}, {kCaptureListSource, &kCapture}});
    return search;
}

} // namespace

TEST(AddressSearch, FindsPartsOfAddressesWithCaseAndAccentsIgnored)
{
    AddressSearch search = indexed();
    const struct {
        const char *typed;
        std::vector<AddressPlace> found;
    } cases[] = {
        {"cafe", {{0, 0}, {3, 0}, {kCaptureListSource, 0}}},
        {"CAFÉ", {{0, 0}, {3, 0}, {kCaptureListSource, 0}}},
        {"eleve", {{0, 0}}},
        {"ÉLÈVE.EX", {{0, 0}}},
        {"  élève  ", {{0, 0}}},
        {"STRAßE", {{0, 2}}},
        {"œuvre", {{0, 2}}},
        {"x", {{0, 0}, {0, 1}, {3, 0}, {kCaptureListSource, 0}, {kCaptureListSource, 1}}},
        // A match never spans two addresses, nor the line break inside one.
        {"ab", {}},
        {"xab", {}},
        {"e\nf", {{0, 3}}},
        {"line feed", {{0, 3}}},
        {"", {}},
        {"   ", {}},
        {"nothing", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(search.find(QString::fromUtf8(c.typed)), c.found) << c.typed;
}

TEST(AddressSearch, ReindexingForgetsTheOldLists)
{
    AddressSearch search = indexed();
    const QStringList other{"cafe"};
    search.index({{5, &other}});
    EXPECT_EQ(search.find(u"cafe"), (std::vector<AddressPlace>{{5, 0}}));
    search.index({});
    EXPECT_TRUE(search.find(u"cafe").empty());
}

// Typing, deleting and replacing letters: each search finds what a search
// of the text alone finds, whatever the last one found.
TEST(AddressSearch, EachTextFindsTheSameAfterAnyOther)
{
    const char *const typed[] = {"c", "ca", "caf", "café", "cafe/", "cafe/c", "cafe", "x", "xa", "ca",
                                 "", "e", "é", "ée", "  é", "élève", "L", "line", "line f", "ine f",
                                 "STR", "straß", "strasse", "straße", "œ", "œu", "a", "ab"};
    AddressSearch typing = indexed();
    for (const char *text : typed) {
        AddressSearch fresh = indexed();
        EXPECT_EQ(typing.find(QString::fromUtf8(text)), fresh.find(QString::fromUtf8(text))) << text;
    }
}

// Lists large enough to be searched in parts at once: the matches of each
// text, typed a letter at a time, are those a plain look at every address
// finds, in order, across the parts' bounds.
TEST(AddressSearch, LargeListsFindWhatEachAddressHolds)
{
    QStringList first;
    QStringList second;
    for (int i = 0; i < 60000; ++i) {
        const QString address = QStringLiteral("https://www.site-%1.example/Page/%2/Café-%3/%4")
                                    .arg(i % 977)
                                    .arg(i)
                                    .arg(i % 13)
                                    .arg(QString(i % 50, QChar(u'x')));
        (i % 3 == 0 ? second : first).append(address);
    }
    AddressSearch search;
    search.index({{0, &first}, {kCaptureListSource, &second}});
    std::vector<std::pair<AddressPlace, QString>> keys;
    for (const auto &[source, list] : {std::pair{0, &first}, std::pair{kCaptureListSource, &second}}) {
        for (int i = 0; i < list->size(); ++i)
            keys.push_back({{source, i}, searchKey((*list)[i])});
    }
    for (const QString &typed : {QStringLiteral("site-97"), QStringLiteral("/cafe-1/x"), QStringLiteral("page/5999")}) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const QString part = typed.first(length);
            const QString needle = searchKey(part);
            std::vector<AddressPlace> expected;
            for (const auto &[place, key] : keys) {
                if (key.contains(needle))
                    expected.push_back(place);
            }
            EXPECT_EQ(search.find(part), expected) << part.toStdString();
        }
    }
}

// A list that changes is indexed again alone: every text then finds what a
// new index of all lists finds, whichever list changed and however.
TEST(AddressSearch, AListIndexedAgainFindsAsANewIndex)
{
    QStringList capture = kCapture;
    QStringList first = kFirst;
    QStringList second = kSecond;
    const std::vector<AddressSearch::List> lists{{0, &first}, {3, &second}, {kCaptureListSource, &capture}};
    AddressSearch search;
    search.index(lists);
    const struct {
        QStringList *list;
        int source;
        QStringList now;
    } changes[] = {
        {&first, 0, {"http://Élève.example/Café", "bx", "https://ŒUVRE.fr/straße", "line\nfeed", "cafe-bis"}},
        {&second, 3, {}},
        {&capture, kCaptureListSource, {"http://autre.example/café", "xa", "x"}},
        {&second, 3, {"cafe", "http://delphi.example/cafe/cafe", "xxl"}},
        {&first, 0, {"bx"}},
        {&capture, kCaptureListSource, {}},
        {&first, 0, {}},
        {&first, 0, {"é", "e", "ÉTÉ"}},
    };
    const char *const typed[] = {"cafe", "x", "bx", "e", "é", "stra", "xa", "delphi", "été"};
    for (const auto &change : changes) {
        *change.list = change.now;
        search.reindex(change.source);
        AddressSearch fresh;
        fresh.index(lists);
        for (const char *text : typed)
            EXPECT_EQ(search.find(QString::fromUtf8(text)), fresh.find(QString::fromUtf8(text)))
                << change.source << " " << text;
    }
}

// Addresses stored as browsers store them are found by the words they read:
// percent-encoded UTF-8 and IDNA hosts in their letters, the marks between
// words as blanks; what is written stays found too.
TEST(AddressSearch, EncodedAddressesAreFoundByTheWordsTheyRead)
{
    const QStringList fromBrowser{
        "https://recettes.example.fr/cr%C3%A8me-br%C3%BBl%C3%A9e",
        "https://xn--ptisserie-b2a.example.fr/%C3%A9clair",
        "https://xn--zrich-kva.example/",
        "file:///home/u/caf%E9.txt", // not UTF-8: stays as written
        "https://plain.example/creme",
    };
    AddressSearch search;
    search.index({{4, &fromBrowser}});
    const struct {
        const char *typed;
        std::vector<AddressPlace> found;
    } cases[] = {
        {"creme", {{4, 0}, {4, 4}}},
        {"crème brûlée", {{4, 0}}},
        {"CRÈME-BRÛLÉE", {{4, 0}}},
        {"patisserie", {{4, 1}}},
        {"pâtisserie example", {{4, 1}}},
        {"éclair", {{4, 1}}},
        {"zurich", {{4, 2}}},
        {"C3%A8me", {{4, 0}}},
        {"xn--zrich", {{4, 2}}},
        {"cafe", {}},
        {"caf%e9", {{4, 3}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(search.find(QString::fromUtf8(c.typed)), c.found) << c.typed;
}
