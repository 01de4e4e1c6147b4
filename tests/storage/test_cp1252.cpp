#include "storage/cp1252.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace lantrove::cp1252 {
namespace {

TEST(Cp1252, EveryByteDecodesToOneCharacterAndEncodesBack)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);

    const QString text = decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encode(text), all);

    // No two bytes share a character, or the round trip above could not hold
    // for a text mixing them.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        EXPECT_EQ(encode(decode(one)), one) << "byte " << byte;
    }
}

TEST(Cp1252, KnownMappings)
{
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x41, u'A'},   {0x00, 0x0000}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0x8C, 0x0152}, {0x92, 0x2019}, {0x99, 0x2122}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case &c : cases) {
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(decode(byte), QString(QChar(c.character))) << "byte " << int(c.byte);
        EXPECT_EQ(encode(QString(QChar(c.character))), byte) << "byte " << int(c.byte);
    }
    EXPECT_EQ(decode("caf\xE9 \x80"), QStringLiteral("café €"));
}

TEST(Cp1252, CharactersWithoutAFormBecomeOneQuestionMarkEach)
{
    struct Case {
        const char16_t *text;
        const char *bytes;
    };
    const Case cases[] = {
        {u"a\u4E2Db", "a?b"},
        {u"\U0001F600", "?"},              // a surrogate pair is one character
        {u"\U0001F600\U0001F600x", "??x"},
        {u"\u0080\u0082\u009F", "???"},    // C1 controls that have a character of their own
        {u"\u0100\u2014\u20AC", "?\x97\x80"},
        {u"\xD800x", "?x"},                // lone surrogates
        {u"x\xDC00", "x?"},
        {u"\xDC00\xD800", "??"},           // reversed pair: two lone halves
    };
    for (const Case &c : cases)
        EXPECT_EQ(encode(QStringView(c.text)), QByteArray(c.bytes)) 
            << QString::fromUtf16(c.text).toStdString();
}

// Runs of plain ASCII are taken several characters at a time: any other
// character, wherever it falls in or after such a run, is still taken alone,
// both ways.
TEST(Cp1252, OtherCharactersAnywhereInALongerText)
{
    struct Case {
        const char16_t *character;
        const char *bytes;
    };
    const Case cases[] = {
        {u"é", "\xE9"}, {u"€", "\x80"}, {u"中", "?"}, {u"😀", "?"},
        {u"", "\x7F"}, {u"", "?"},
    };
    for (const Case &c : cases) {
        for (int before = 0; before <= 17; ++before) {
            const QString text = QString(before, u'a') + QString::fromUtf16(c.character) +
                                 QString(17 - before, u'b');
            const QByteArray bytes = QByteArray(before, 'a') + c.bytes + QByteArray(17 - before, 'b');
            EXPECT_EQ(encode(text), bytes) << text.toStdString();
            if (QByteArrayView(c.bytes) != "?")
                EXPECT_EQ(decode(bytes), text) << text.toStdString();
        }
    }
}

TEST(Cp1252, EmptyText)
{
    EXPECT_TRUE(decode(QByteArrayView()).isEmpty());
    EXPECT_TRUE(encode(QStringView()).isEmpty());
}

} // namespace
} // namespace lantrove::cp1252
