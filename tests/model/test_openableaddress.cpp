/*
 * Checks which typed or stored addresses become a URL that may be opened, and in what form.
 */
#include "model/openableaddress.h"

#include <gtest/gtest.h>

using namespace lantrove;

TEST(AddressToOpen, OnlyWebFtpAndFileAddressesOpen)
{
    const struct {
        const char *address;
        const char *opened; // nullptr: refused
    } cases[] = {
        {"https://site.fr/a?b=c#d", "https://site.fr/a?b=c#d"},
        {"HTTP://Site.fr/", "http://site.fr/"},
        {"ftp://files.site.fr/x", "ftp://files.site.fr/x"},
        {"file:///home/me/page.html", "file:///home/me/page.html"},
        {"www.site.fr/x y", "http://www.site.fr/x%20y"},
        {"/home/me/page.html", "file:///home/me/page.html"},
        {"  https://site.fr  ", "https://site.fr"},
        {"javascript:alert(1)", nullptr},
        {" JavaScript:alert(1)", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"vbscript:msgbox", nullptr},
        {"mailto:me@site.fr", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QUrl> url = addressToOpen(QString::fromUtf8(c.address));
        if (!c.opened) {
            EXPECT_FALSE(url) << c.address;
            continue;
        }
        ASSERT_TRUE(url) << c.address;
        // Compared fully encoded, since the default spelling could show the %20 of a path as a
        // plain blank.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(c.opened)) << c.address;
    }
}
