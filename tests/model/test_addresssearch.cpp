/*
 * Checks the search for a piece of text across several address lists at once. index() takes
 * numbered lists and replaces whatever was indexed before; find() then gives the places, each a
 * list number with a row, in the order in which the lists were passed.
 */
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
    const AddressSearch search = indexed();
    // An address counts once however often it matches: "cafe/cafe" gives just {3, 0}. No address
    // contains "ab", though one list ends in "xa" and another has "bx".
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
