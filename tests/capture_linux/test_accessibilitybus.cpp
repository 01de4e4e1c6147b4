#include "capture/linux/accessibilitybus.h"

#include <gtest/gtest.h>

using namespace lantrove;

// The window is told by its title; without a title only a lone window is.
TEST(AccessibilityBus, ThePageIsTheOneOfTheWindowWithTheTitle)
{
    const AccessibleWindow alpha{"Alpha — Mozilla Firefox", {"https://a.example/", "Alpha"}};
    const AccessibleWindow bravo{"Bravo — Mozilla Firefox", {"https://b.example/", "Bravo"}};
    const AccessibleWindow otherAlpha{"Alpha — Mozilla Firefox", {"https://a.example/autre", "Alpha"}};
    const AccessibleWindow sameAlpha{"Alpha — Mozilla Firefox", {"https://a.example/", "Alpha"}};
    using P = std::optional<ShownPage>;
    struct Case {
        const char *what;
        std::vector<AccessibleWindow> windows;
        QString title;
        P page;
    };
    const Case cases[] = {
        {"the window with the title", {alpha, bravo}, bravo.title, bravo.page},
        {"no window with the title", {alpha}, bravo.title, std::nullopt},
        {"two windows with the title, two pages", {alpha, otherAlpha}, alpha.title, std::nullopt},
        {"two windows with the title, one page", {alpha, sameAlpha}, alpha.title, alpha.page},
        {"no title, one window", {bravo}, QString(), bravo.page},
        {"no title, two windows", {alpha, bravo}, QString(), std::nullopt},
        {"nothing shown", {}, alpha.title, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(accessiblePageOf(c.windows, c.title), c.page) << c.what;
}
