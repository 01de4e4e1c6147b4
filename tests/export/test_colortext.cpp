#include "export/colortext.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace lantrove;

TEST(CouleurHtml, RedGreenBlueFromTheLowThreeBytesInUpperCase)
{
    const struct {
        quint32 value;
        const char *text;
    } cases[] = {
        {0x00000000, "#000000"},
        {0x00FFFFFF, "#FFFFFF"},
        {0x000000FF, "#FF0000"},
        {0x0000FF00, "#00FF00"},
        {0x00FF0000, "#0000FF"},
        {0x0080FF00, "#00FF80"},
        {0x000A0B0C, "#0C0B0A"}, // leading zeros and letters
        {0xFF0A0B0C, "#0C0B0A"}, // the highest byte is ignored
        {0x80000000, "#000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CouleurHtml(c.value), QString::fromLatin1(c.text)) << std::hex << c.value;
}
