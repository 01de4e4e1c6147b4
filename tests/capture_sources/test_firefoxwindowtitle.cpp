#include "capture/sources/firefoxwindowtitle.h"

#include <gtest/gtest.h>

using namespace lantrove;

// A Firefox window's title cut into its page's title and the browser's name,
// and private windows told in any language from the name's added mark.
TEST(FirefoxWindowTitle, ThePageTitleAndWhetherTheWindowIsPrivate)
{
    struct Case {
        QString windowTitle;
        QString pageTitle;
        bool privateWindow;
    };
    const Case cases[] = {
        {"Accueil \u2014 Mozilla Firefox", "Accueil", false},
        {"Mozilla Firefox", "", false},
        {"Accueil - Firefox Nightly", "Accueil", false},
        {"Firefox Developer Edition", "", false},
        // The browser's name inside the page's title.
        {"Firefox \u2014 Notes \u2014 Mozilla Firefox", "Firefox \u2014 Notes", false},
        {"Sortie de Firefox Nightly \u2014 Mozilla Firefox", "Sortie de Firefox Nightly", false},
        {"Firefoxes \u2014 Mozilla Firefox", "Firefoxes", false},
        {"Accueil \u2014 Mozilla Firefox Private Browsing", "Accueil", true},
        {"Accueil \u2014 Mozilla Firefox Navigation priv\u00e9e", "Accueil", true},
        {"Startseite \u2014 Mozilla Firefox Privater Modus", "Startseite", true},
        {"In\u00edcio \u2014 Mozilla Firefox \u2014 navega\u00e7\u00e3o privativa", "In\u00edcio", true},
        {"Mozilla Firefox Privater Modus", "", true},
        {"Anasayfa \u2014 Firefox Nightly Gizli Gezinti", "Anasayfa", true},
        // Another build's name: its last dash, and the marks known here.
        {"Accueil \u2014 Navigateur", "Accueil", false},
        {"Accueil \u2014 Navigateur Private Browsing", "Accueil", true},
        {"", "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(firefoxPageTitle(c.windowTitle), c.pageTitle) << c.windowTitle.toStdString();
        EXPECT_EQ(firefoxPrivateWindow(c.windowTitle), c.privateWindow) << c.windowTitle.toStdString();
    }
}
