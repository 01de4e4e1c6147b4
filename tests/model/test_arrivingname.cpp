#include "model/arrivingname.h"

#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;

TEST(ArrivingName, IsTheCleanedTextUnlessItIsOnlyTheAddress)
{
    const struct {
        const char *what;
        QString text;
        QString address;
        QString name;
    } cases[] = {
        {"a title", "  Le  café\tdu coin ", "https://a.example/", QStringLiteral("Le café du coin")},
        {"empty", "", "https://a.example/", ""},
        {"blanks only", " \r\n", "https://a.example/", ""},
        {"the address itself", "https://a.example/p", "https://a.example/p", ""},
        {"the address in other letters", "HTTPS://A.EXAMPLE/", "https://a.example/", ""},
        {"without its scheme or its end slash", "a.example", "https://a.example/", ""},
        {"as a person reads it", QStringLiteral("пример.рф/путь"),
         "http://xn--e1afmkfd.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C", ""},
        {"part of the address is a name", "a.example/p", "https://a.example/", "a.example/p"},
        {"the site's name", "Example", "https://example.org/", "Example"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(arrivingName(c.text, c.address), c.name) << c.what;
}
