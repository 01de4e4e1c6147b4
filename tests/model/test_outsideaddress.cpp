#include "model/outsideaddress.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace lantrove {
namespace {

TEST(AddressFromOutside, WhatTheFilesCannotKeepIsWrittenAsABrowserWritesIt)
{
    struct Case {
        const char *name;
        QString given, kept;
    };
    const Case cases[] = {
        {"plain address", "http://a.example/x?y=%0D", "http://a.example/x?y=%0D"},
        {"already encoded", "http://ru.example/%D0%9C%D0%BE", "http://ru.example/%D0%9C%D0%BE"},
        {"CR LF that would add a favourite", "http://a\r\nF0!injected", "http://a%0D%0AF0!injected"},
        {"NUL, tab, escape, unit separator", QString::fromUtf16(u"a\0b\tc\x1b\x1f", 7), "a%00b%09c%1B%1F"},
        {"DEL", "a\x7f", "a%7F"},
        {"blank, accents and euro of the code page stay", "http://café.example/été€ b", "http://café.example/été€ b"},
        {"Cyrillic path", "http://ru.example/Москва", "http://ru.example/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0"},
        {"Japanese path, query and fragment", "http://jp.example/例え?q=例#例",
         "http://jp.example/%E4%BE%8B%E3%81%88?q=%E4%BE%8B#%E4%BE%8B"},
        {"only what the code page lacks", "http://fr.example/é/Ω", "http://fr.example/é/%CE%A9"},
        {"character beyond the BMP", QString::fromUtf8("http://a.example/\xF0\x9F\x98\x80"),
         "http://a.example/%F0%9F%98%80"},
        {"lone surrogate", QString::fromUtf16(u"http://a.example/\xD800x", 19), "http://a.example/%EF%BF%BDx"},
        {"C1 control", QString::fromUtf16(u"a\x0085", 2), "a%C2%85"},
        {"IDN host", "http://москва.рф/путь", "http://xn--80adxhks.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C"},
        {"IDN host with user, port, accent", "https://jean@café.例え.jp:8080/é",
         "https://jean@xn--caf-dma.xn--r8jz45g.jp:8080/é"},
        {"host of the code page stays", "http://café.example/Ω", "http://café.example/%CE%A9"},
        {"IPv6 host and port", "http://[::1]:80/Ω", "http://[::1]:80/%CE%A9"},
        // As a browser's address box takes them.
        {"IDN host without a scheme", "пример.рф/путь", "xn--e1afmkfd.xn--p1ai/%D0%BF%D1%83%D1%82%D1%8C"},
        {"IDN host without a scheme, www and port", "www.пример.рф:8080", "www.xn--e1afmkfd.xn--p1ai:8080"},
        {"IDN host after //", "//пример.рф?q=Ω", "//xn--e1afmkfd.xn--p1ai?q=%CE%A9"},
        {"IDN host without a scheme, a link in its query", "пример.рф/?u=http://a.example/",
         "xn--e1afmkfd.xn--p1ai/?u=http://a.example/"},
        {"no scheme, no dot: a word, all percent-encoded", "москва/a", "%D0%BC%D0%BE%D1%81%D0%BA%D0%B2%D0%B0/a"},
        {"no scheme, a sentence", "это сайт.рф", "%D1%8D%D1%82%D0%BE %D1%81%D0%B0%D0%B9%D1%82.%D1%80%D1%84"},
        {"no scheme, another scheme's address", "mailto:иван@пример.рф",
         "mailto:%D0%B8%D0%B2%D0%B0%D0%BD@%D0%BF%D1%80%D0%B8%D0%BC%D0%B5%D1%80.%D1%80%D1%84"},
        {"host IDNA refuses stays percent-encoded", "http://a\x01Ω.example/", "http://a%01%CE%A9.example/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addressFromOutside(c.given), c.kept);
        // Encoding what was encoded changes nothing.
        EXPECT_EQ(addressFromOutside(c.kept), c.kept);
    }
    EXPECT_EQ(addressesFromOutside({"x\ny", "z", "Ω"}), (QStringList{"x%0Ay", "z", "%CE%A9"}));
}

TEST(AddressFromOutside, BytesThatAreNotUtf8StandAsPercentEncodedBytes)
{
    struct Case {
        const char *name;
        QByteArray given;
        QString read;
    };
    // In the fourth case E4 announces three bytes but only BE follows before "b", so both become
    // %E4%BE, and the E4 at the end becomes %E4. The literals are split before "b" because it
    // would otherwise be read as another hex digit.
    const Case cases[] = {
        {"UTF-8", "file:///caf\xC3\xA9/\xD0\x9C", "file:///café/М"},
        {"a byte of another code page", "file:///home/marie/caf\xE9.txt", "file:///home/marie/caf%E9.txt"},
        {"a byte that starts nothing", "file:///a\xFF" "b", "file:///a%FFb"},
        {"a sequence cut short", "a\xE4\xBE" "b\xE4", "a%E4%BEb%E4"},
        {"overlong slash, surrogate, beyond Unicode", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
         "%C0%AF%ED%A0%80%F4%90%80%80"},
        {"four bytes", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8KeepingBytes(c.given), c.read);
    }
}

} // namespace
} // namespace lantrove
