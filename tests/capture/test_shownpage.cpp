#include "capture/extraction.h"
#include "capture/fakeexternalbrowser.h"
#include "capture/shownpage.h"

#include <gtest/gtest.h>

using namespace lantrove;

TEST(WindowTitle, ShowsThePageWhoseTitleOrAddressItStartsWith)
{
    struct Case {
        const char *window;
        ShownPage page;
        bool shows;
    };
    const Case cases[] = {
        {"Accueil - Chromium", {"http://a.example/", "Accueil"}, true},
        {"Accueil — Mozilla Firefox", {"http://a.example/", "Accueil"}, true},
        {"Accueil", {"http://a.example/", "Accueil"}, true},
        {"Accueil - Chromium - Personne 2", {"http://a.example/", "Accueil"}, true},
        {"Accueil 2 - Chromium", {"http://a.example/", "Accueil"}, false},
        {"Accueil-Chromium", {"http://a.example/", "Accueil"}, false},
        {"Autre - Chromium", {"http://a.example/", "Accueil"}, false},
        {"", {"http://a.example/", "Accueil"}, false},
        {"Chromium", {"http://a.example/", ""}, false},
        // An untitled page shows its address, with or without its scheme.
        {"a.example/chemin - Chromium", {"http://a.example/chemin", ""}, true},
        {"file:///tmp/p.html — Mozilla Firefox", {"file:///tmp/p.html", ""}, true},
        {"b.example/chemin - Chromium", {"http://a.example/chemin", ""}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(windowTitleShows(QString::fromUtf8(c.window), c.page), c.shows) << c.window;
    }
}

TEST(WindowTitle, WindowInformationQuotesAddressAndTitle)
{
    EXPECT_EQ(windowInformationOf({"http://a.example/a,b", "Titre, \"cité\""}),
              QStringLiteral(R"("http://a.example/a,b","Titre, "cité"")"));
}

// The reply is read up to its first NUL: one inside the address must not cut
// it, nor a character the files cannot keep be lost.
TEST(WindowTitle, TheAddressOfAWindowInformationComesWholeThroughTheCapture)
{
    const struct {
        QString url, kept;
    } cases[] = {
        {QStringLiteral("http://a.example/a") + QChar(u'\0') + QStringLiteral("b"), "http://a.example/a%00b"},
        {QStringLiteral("http://a.example/\r\nF0!x"), "http://a.example/%0D%0AF0!x"},
        {QStringLiteral("http://ru.example/Мы"), "http://ru.example/%D0%9C%D1%8B"},
    };
    for (const auto &c : cases) {
        FakeExternalBrowser browser;
        browser.reply = windowInformationOf(ShownPage{c.url, QStringLiteral("Titre")});
        EXPECT_EQ(ExtraireUrl(LireInfoFenetre(browser, QStringLiteral("IExplore"))), c.kept);
    }
}

// A new tab shows the browser's own empty page, not a page to capture.
TEST(ShownPage, TheBrowsersEmptyPagesAreNoWebPage)
{
    const std::pair<const char *, bool> cases[] = {
        {"about:newtab", true},
        {"about:blank", true},
        {"ABOUT:HOME", true},
        {"chrome://new-tab-page-third-party/", true},
        {"chrome://newtab", true},
        {"chrome://newtab/", true},
        {"about:blankette", false},
        {"chrome://settings/", false},
        {"https://example.org/about:blank", false},
        {"https://www.example.org/", false},
    };
    for (const auto &[url, empty] : cases)
        EXPECT_EQ(isBrowserEmptyPage(QString::fromLatin1(url)), empty) << url;
}

TEST(WindowTitle, HoldsThePagesTitleBeforeTheBrowsersName)
{
    const ShownPage page{"http://a.example/chemin", ""};
    const struct {
        const char *window;
        const char *title;
    } cases[] = {
        {"Accueil - Chromium", "Accueil"},
        {"Page A, la première - Chromium", "Page A, la première"},
        {"Accueil — Mozilla Firefox", "Accueil"},
        {"Accueil - Chromium - Personne 2", "Accueil"},
        {"Le café - Le Monde - Google Chrome", "Le café - Le Monde"},
        {"Chromium - Chromium", "Chromium"},
        // No browser's name after a dash: nothing to tell the title from.
        {"Accueil - Personne 2", ""},
        {"Accueil-Chromium", ""},
        {"Chromium", ""},
        {"", ""},
        // The address in place of a title.
        {"a.example/chemin - Chromium", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageTitleInWindowTitle(QString::fromUtf8(c.window), page), QString::fromUtf8(c.title)) << c.window;
}
