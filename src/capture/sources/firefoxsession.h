#pragma once

#include "capture/shownpage.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

namespace lantrove {

// What a Firefox session store tells about the open windows, and no more.
struct FirefoxWindow {
    // The page each tab shows: the entry of its history at "index" (1-based,
    // held within the entries; without one, the last: as Firefox restores
    // it); none for a tab without entries.
    std::vector<std::optional<ShownPage>> tabs;
    // The selected tab, 1-based as written; 0 when not written.
    int selected = 0;

    friend bool operator==(const FirefoxWindow &, const FirefoxWindow &) = default;
};

struct FirefoxSession {
    // The open windows; the closed ones are left out.
    std::vector<FirefoxWindow> windows;
    // The window the user used last, 1-based as written; 0 when not written.
    int selectedWindow = 0;

    friend bool operator==(const FirefoxSession &, const FirefoxSession &) = default;
};

// Windows and tabs kept at most: far beyond any real session, and a bound on
// what a hostile file of tiny tabs can make this program hold.
constexpr qsizetype kMaxFirefoxTabs = 200000;

struct FirefoxSessionReading {
    FirefoxSession session;
    ReadProblem problem = ReadProblem::none;
};

// Reads the open windows out of a decoded session store in one pass over its
// text, keeping only the parts above: a file of hundreds of megabytes costs
// little more than its pages' addresses and titles. A value of another type
// than the layout wants counts as absent. Text that is not JSON, or not an
// object, gives notUnderstood; more than maxTabs windows and tabs, tooLarge.
FirefoxSessionReading readFirefoxSession(QByteArrayView json, qsizetype maxTabs = kMaxFirefoxTabs);

// The page that a Firefox window with this title shows, according to the
// session: the current page of a tab whose title the window's shows, a
// window's selected tab first, the selected window's first. A window title
// that is Firefox's name alone stands for a page without a title. Without a
// window title (under Wayland), the selected window's selected tab.
// noSession when no window is open, noMatchingTitle when no tab matches.
PageReading firefoxSessionPage(const FirefoxSession &session, const QString &windowTitle);

} // namespace lantrove
