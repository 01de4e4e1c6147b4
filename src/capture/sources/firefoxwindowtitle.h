#pragma once

#include "capture/shownpage.h"

#include <QString>

namespace lantrove {

// The page's title in the title of a Firefox window ("Accueil — Mozilla
// Firefox", "Accueil — Mozilla Firefox Private Browsing"): what comes before
// the last dash that sets off the browser's name (before the last dash when
// the name is none Firefox's builds give themselves). Empty when the window
// title is the browser's name alone, as for a page without a title or a new
// tab.
QString firefoxPageTitle(const QString &windowTitle);

// Whether a Firefox window with this title is a private one: Firefox adds
// so to its name, in its own language ("Accueil — Mozilla Firefox Private
// Browsing", "Accueil — Mozilla Firefox Privater Modus"); a normal window
// shows the name alone.
bool firefoxPrivateWindow(const QString &windowTitle);

// Whether Firefox shows its name alone as the title of a window on this page:
// a page without a title of its own (the session store gives its address as
// its title, or nothing) or a new tab.
bool firefoxShowsNoTitle(const ShownPage &page);

} // namespace lantrove
