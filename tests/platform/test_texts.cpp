/*
 * Checks the texts made for display: the application title, taken from the program's path, and the
 * plain and tooltip forms of a longer text.
 */
#include "platform/apptitle.h"
#include "platform/displaytext.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace lantrove;

TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotFirstLetterKept)
{
    // Only the file name counts, so the dot in /a.b/ cuts nothing. Letters after the first are
    // lowered and the first stays as it is: LANTROVE gives Lantrove, lanTrove.bin gives lantrove.
    const struct {
        const char *path;
        const char *title;
    } cases[] = {
        {"/opt/lantrove/Lantrove", "Lantrove"},
        {"/home/u/LANTROVE", "Lantrove"},
        {"/home/u/lanTrove.bin", "lantrove"},
        {"/home/u/My.Prog.exe", "My"},
        {"/a.b/Prog", "Prog"},
        {"/home/u/.hidden", ""},
        {"Relative", "Relative"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(DisplayText, BreaksAtCarriageReturnsAndTooltipsEndAtTheFirstBar)
{
    EXPECT_EQ(displayText(QStringLiteral("a \r  b\rc")), QStringLiteral("a \n  b\nc"));
    EXPECT_EQ(tooltipDisplayText(QStringLiteral("http://x/a|b|c")), QStringLiteral("http://x/a"));
    EXPECT_EQ(tooltipDisplayText(QStringLiteral("|all hidden")), QString());
    EXPECT_EQ(tooltipDisplayText(QStringLiteral("  line\rnext ")), QStringLiteral("  line\nnext "));
    // A huge text shows its beginning only.
    const QString huge(kMaxShownLength + 1, u'x');
    EXPECT_EQ(tooltipDisplayText(huge), huge.left(kMaxShownLength));
    // The last character takes two code units and only one fits under the limit, so it is dropped
    // whole.
    const QString wide = QString(kMaxShownLength - 1, u'x') + QStringLiteral("\U0001F600");
    EXPECT_EQ(tooltipDisplayText(wide), wide.left(kMaxShownLength - 1));
    // The bar ends the tooltip after "a", however long the hidden rest is.
    EXPECT_EQ(tooltipDisplayText(QStringLiteral("a|") + huge), QStringLiteral("a"));
}
