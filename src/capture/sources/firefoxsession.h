#pragma once

#include "capture/pagechoice.h"

#include <QByteArrayView>
#include <optional>
#include <vector>

namespace lantrove {

// A tab of a Firefox window: the page it shows, the entry of its history at
// "index" (1-based, held within the entries; without one, the last: as
// Firefox restores it), none without entries; and when it was last used, in
// milliseconds since 1970 (0: not written).
struct FirefoxTab {
    std::optional<ShownPage> page;
    qint64 lastAccessed = 0;

    friend bool operator==(const FirefoxTab &, const FirefoxTab &) = default;
};

// What a Firefox session store tells about the open windows, and no more.
struct FirefoxWindow {
    std::vector<FirefoxTab> tabs;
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

// How a tab's page stands against a Firefox window's title. A window title
// that is Firefox's name alone stands for a page without a title; no window
// title (Wayland) tells nothing.
TitleMatch firefoxTitleMatch(const QString &windowTitle, const ShownPage &page);

// Every open tab's page as a candidate, with its window, whether it is
// shown there and when it was used last.
std::vector<PageCandidate> firefoxCandidates(const FirefoxSession &session, const QString &windowTitle,
                                             const QString &profile = {}, bool currentRun = true);

// The page that a Firefox window with this title shows, from the session
// alone (see choosePage): noSession when no window is open.
PageReading firefoxSessionPage(const FirefoxSession &session, const QString &windowTitle);

} // namespace lantrove
