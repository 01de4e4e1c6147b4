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
