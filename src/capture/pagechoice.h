#pragma once

#include "capture/shownpage.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace lantrove {

// How a candidate's title stands against the browser window's title.
enum class TitleMatch {
    shows,   // the window's title shows this page's title
    differs, // the window shows another title
    unknown, // the browser has not written this page's title yet, or the
             // window has no title to compare (Wayland)
};

// Where a candidate was seen.
enum class PageSource {
    endpoint, // the debugging endpoint: what the browser shows now, the page
              // used last first
    session,  // a session file: what the browser showed when it wrote it
    visit,    // the history: a visit newer than the session file
};

// A page that the browser window used last may show, with what the browser's
// files tell about it.
struct PageCandidate {
    ShownPage page;
    PageSource source = PageSource::session;
    TitleMatch match = TitleMatch::unknown;
    // The profile folder whose files hold it, and its window there.
    QString profile;
    qint64 window = 0;
    // Whether its window is the one that file says was used last.
    bool windowUsedLast = false;
    // Whether it is its window's shown tab, not one behind it.
    bool selectedTab = true;
    // Whether the file was written by the running browser, not left by an
    // earlier run of it.
    bool currentRun = true;
    // Whether the browser wrote, while the capture waited, that this
    // candidate's window was activated: the window the capture raised.
    bool activatedDuringCapture = false;
    // Its tab's last use, or the visit's time; invalid when unknown.
    QDateTime lastUsed;

    friend bool operator==(const PageCandidate &, const PageCandidate &) = default;
};

// What is known of the raised window besides the candidates.
struct WindowEvidence {
    // Its title says it is a private window.
    bool privateWindow = false;
    // The browser shows more windows than its files hold: one of them, maybe
    // the raised one, is private or not written yet.
    bool windowsMissingFromFiles = false;
    // The files hold every change the browser had to write: a write came
    // after the capture began, or none came within the wait.
    bool settled = false;
    // The window changed after the files were written (its title, the
    // user's input in it): which of the pages sharing its title it shows,
    // their shown tab is no clue to.
    bool filesBehindWindow = false;
    // The window shows a page without a title.
    bool untitledPage = false;
};

struct PageChoice {
    std::optional<ShownPage> page;
    ReadProblem problem = ReadProblem::none;
    // Why: the rule that decided, for tests and for reading a log.
    const char *rule = "";
    // Whether the browser's next write may settle it: worth waiting for.
    bool nextWriteMayTell = false;
};

// The page that the raised window shows, chosen among what the sources read
// by one table of rules; a problem when the candidates cannot tell it for
// sure. Never another page.
PageChoice choosePage(const WindowEvidence &window, const std::vector<PageCandidate> &candidates);

} // namespace lantrove
