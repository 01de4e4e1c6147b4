#pragma once

#include "capture/shownpage.h"
#include "capture/sources/firefoxhistory.h"
#include "capture/sources/firefoxsession.h"
#include "capture/sources/mozlz4.h"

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

// The page that a Firefox window with this title shows, according to the
// session store of the profile in this folder
// (sessionstore-backups/recovery.jsonlz4, else recovery.baklz4): see
// firefoxSessionPage. noSession before Firefox has written one; unreadable,
// notUnderstood or tooLarge for a file that cannot be read, is damaged or
// beyond the limits.
PageReading firefoxSessionFilePage(const QString &profileFolder, const QString &windowTitle,
                                   const FirefoxReadLimits &limits = {});

// The page that a Firefox window with this title shows: from the session
// store, and when that has not caught up with the window yet (Firefox writes
// it every 15 seconds at most), the newest visit in the history to a page
// with the window's page title. A window title that tells no page title
// (none under Wayland, or Firefox's name alone) is looked for in the session
// store only.
PageReading firefoxShownPage(const QString &profileFolder, const QString &windowTitle,
                             const FirefoxReadLimits &limits = {});

} // namespace lantrove
