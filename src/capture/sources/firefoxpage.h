#pragma once

#include "capture/shownpage.h"
#include "capture/sources/firefoxhistory.h"
#include "capture/sources/firefoxsession.h"
#include "capture/sources/mozlz4.h"

#include <QDateTime>
#include <QString>
#include <chrono>

namespace lantrove {

struct FirefoxReadLimits {
    // The session file, and what it decodes to.
    qint64 maxSessionBytes = kMaxMozLz4Decoded;
    qsizetype maxTabs = kMaxFirefoxTabs;
    qint64 maxHistoryBytes = kMaxFirefoxHistoryBytes;
    // Firefox replaces its session file by renaming the old one away and a
    // new one in: for a moment there is none. Looked for again this often,
    // this far apart, before the previous one is taken.
    int absentRetries = 10;
    std::chrono::milliseconds absentWait{20};
};

// The page that a Firefox window with this title shows according to the
// session store alone (see firefoxShownPage): noSession before Firefox has
// written one; unreadable, notUnderstood or tooLarge for a file that cannot
// be read, is damaged or beyond the limits.
PageReading firefoxSessionFilePage(const QString &profileFolder, const QString &windowTitle,
                                   const FirefoxReadLimits &limits = {});

// What is known of the raised Firefox window besides its profile's files.
struct FirefoxWindowView {
    QString title;            // empty when unknown (Wayland)
    QDateTime processStart;   // invalid when unknown
    int windowsOnScreen = -1; // the process's browser windows on screen; -1 when unknown
    // The window's last change (its title, its activation, the user's input
    // in it), where the desktop tells; invalid when unknown.
    QDateTime lastChange;
};

// The choice (see choosePage) among the tabs of a session store written at
// `written` (none: no store could be read) and the visits of the history
// since.
PageChoice chooseFirefoxPage(const FirefoxSession *session, const QDateTime &written,
                             const std::vector<FirefoxVisit> &visits, const FirefoxWindowView &window);

// From when the visits matter to a session written at `written` (none: no
// store could be read): since a moment before it was written, or since the
// browser started when it is an earlier run's; invalid for all of them.
QDateTime firefoxVisitsMatterSince(const FirefoxSession *session, const QDateTime &written,
                                   const QDateTime &processStart);

// The page that the raised Firefox window shows, chosen (see choosePage)
// among the tabs of the session store of the profile in this folder
// (sessionstore-backups/recovery.jsonlz4, else recovery.baklz4) and the
// visits of its history that the store does not hold yet (Firefox writes it
// every 15 seconds at most). A private window is told by its title. A file
// that cannot be read, is damaged or beyond the limits says so when nothing
// else tells the page.
PageReading firefoxShownPage(const QString &profileFolder, const FirefoxWindowView &window,
                             const FirefoxReadLimits &limits = {});

} // namespace lantrove
