#include "model/outsideaddress.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace lantrove {
namespace {

TEST(AddressFromOutside, ControlCharactersArePercentEncodedAsABrowserDoes)
{
    struct Case {
        const char *name;
        QString given, kept;
    };
    const Case cases[] = {
        {"plain address", "http://a.example/x?y=%0D", "http://a.example/x?y=%0D"},
        {"CR LF that would add a favourite", "http://a\r\nF0!injected", "http://a%0D%0AF0!injected"},
        {"NUL, tab, escape, unit separator", QString::fromUtf16(u"a\0b\tc\x1b\x1f", 7), "a%00b%09c%1B%1F"},
        {"DEL", "a\x7f", "a%7F"},
        {"blank and accents stay", "http://café.example/a b", "http://café.example/a b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addressFromOutside(c.given), c.kept);
    }
    EXPECT_EQ(addressesFromOutside({"x\ny", "z"}), (QStringList{"x%0Ay", "z"}));
}

} // namespace
} // namespace lantrove
