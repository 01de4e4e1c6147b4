#pragma once

#include <QString>
#include <optional>

namespace lantrove {

// The page a browser window shows: its address and its title.
struct ShownPage {
    QString url;
    QString title;

    friend bool operator==(const ShownPage &, const ShownPage &) = default;
};

// Why a source could not tell the shown page. The capture turns each into a
// message that says what the user can do.
enum class ReadProblem {
    none,
    noSession,       // the browser has not written what it shows yet
    unreadable,      // a file is missing its rights, locked or gone
    notUnderstood,   // a format this program does not know, or damaged
    tooLarge,        // beyond the limits a capture allows itself
    noMatchingTitle, // the window's title matches no page that was read
    privateWindow,   // a private window: the browser keeps no trace of it for others
    severalPages,    // more than one page may be the shown one (they share its title)
    newSessionPending, // the files are an earlier run's: the browser has not written its new session
    unknownWindow,   // the files hold no window that is surely the one shown
    windowUsedLastUnknown, // several browser windows, and the desktop does not tell which was used last
    // The same on GNOME, where the program's extension would tell: not
    // installed, installed since the desktop's login, or not enabled.
    desktopHelperAbsent,
    desktopHelperNeedsLogin,
    desktopHelperDisabled,
    shownPageUntold, // the browser did not tell its shown page in time, and its files cannot be trusted to
    severalUntitledPages, // the shown page has no title, and other open pages have none either
    noWebPage,       // the browser shows its own new-tab or blank page, no web page
    pageNotWritten,  // the browser's files hold every change of the window, but not its page
};

// A source's answer: the page, or the reason there is none.
struct PageReading {
    std::optional<ShownPage> page;
    ReadProblem problem = ReadProblem::none;

    static PageReading found(ShownPage page) { return {std::move(page), ReadProblem::none}; }
    static PageReading failed(ReadProblem problem) { return {std::nullopt, problem}; }

    friend bool operator==(const PageReading &, const PageReading &) = default;
};

// What browsers put between a page's title and their own name in their
// window's title: a hyphen, or an em or en dash in some languages.
inline constexpr QStringView kTitleSeparators[] = {u" - ", u" \u2014 ", u" \u2013 "};

// Whether a browser window with this title shows a page with this title. The
// window manager's title is the page's, then the browser's name after a
// dash ("Accueil - Chromium", "Accueil — Mozilla Firefox"); a page without a
// title has its address, or part of it, there instead.
bool windowTitleShows(const QString &windowTitle, const ShownPage &page);

// The page's title that a browser window's title holds: what comes before
// the browser's name ("Accueil - Chromium", "Accueil - Chromium - Personne 2",
// "Accueil — Mozilla Firefox"); empty when no browser's name follows a dash,
// or when the window shows the page's address in place of a title.
QString pageTitleInWindowTitle(const QString &windowTitle, const ShownPage &page);

// Whether an address is one of the browsers' own empty pages, which a new
// tab shows with an empty address bar (about:newtab, about:blank,
// chrome://newtab/ ...).
bool isBrowserEmptyPage(const QString &url);

// A page in the window-information shape that the capture cuts its address
// from: "address","title", the address as addressFromOutside() writes it.
QString windowInformationOf(const ShownPage &page);
// The same, empty when there is no page.
QString windowInformationOf(const std::optional<ShownPage> &page);

} // namespace lantrove
