#pragma once

#include "capture/pagechoice.h"
#include "capture/sources/chromiumsession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <vector>

namespace lantrove {

// The browser writes its session file about 2.5 s after a change.
constexpr std::chrono::milliseconds kChromiumWriteDelay{3000};

// A file written this long before the process's start time is an earlier
// run's (the start time is known to the second).
constexpr std::chrono::seconds kStartTimeSlack{2};

// How a page of a session file stands against the window's title. The
// browser writes a page's title only once the tab leaves it: an empty one is
// most often not written yet, unless the window shows the address instead.
TitleMatch chromiumTitleMatch(const QString &windowTitle, const ShownPage &page);

// Each window's shown page in one profile's session file.
std::vector<PageCandidate> chromiumCandidates(const ChromiumSession &session, const QString &windowTitle,
                                              const QString &profile, bool currentRun);

// What is known of the raised window besides the session files.
struct ChromiumWindowView {
    QString title;              // empty when unknown (Wayland)
    QDateTime processStart;     // invalid when unknown
    int windowsOnScreen = -1;   // the process's browser windows on screen; -1 when unknown
    // The window's last change the browser writes down (its title, its
    // activation, the user's input in it), seen before the capture raised
    // it; invalid when unknown.
    QDateTime lastChange;
};

// One profile's session file as read: where, when written, what it holds.
struct ChromiumFileReading {
    QString path;
    QDateTime written;
    ChromiumSession session;
};

// The choice among the windows of these files (see choosePage). `before`:
// the same files read before the capture's wait, to see which window the
// browser wrote as activated meanwhile; `settled`: the files hold every
// change the browser had to write.
PageChoice chooseChromiumPage(const std::vector<ChromiumFileReading> &files,
                              const std::vector<ChromiumFileReading> &before, const ChromiumWindowView &window,
                              bool settled);

// The session files of the browser, one per profile it runs, as found now.
using SessionFilesLookup = std::function<QStringList()>;

// The page that the raised window shows, from the session files. When they
// cannot tell it yet, waits for the browser's next write (or its first file),
// at most `settle`, and chooses again: the window activated by the capture is
// then written. A file missing its rights or damaged gives its problem.
PageReading chromiumShownPage(const SessionFilesLookup &files, const ChromiumWindowView &window,
                              std::chrono::milliseconds settle = kChromiumWriteDelay,
                              const ChromiumSessionLimits &limits = {});

// The same from one file (none: no session file yet).
PageReading chromiumPageFromSessionFile(const QString &path, const QString &windowTitle,
                                        std::chrono::milliseconds settle = kChromiumWriteDelay,
                                        const ChromiumSessionLimits &limits = {});

// Waits until the file changes (its size or time), at most `bound`; whether
// it did.
bool waitForNextWrite(const QString &path, std::chrono::milliseconds bound);

} // namespace lantrove
