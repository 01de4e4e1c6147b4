#pragma once

#include "capture/shownpage.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace lantrove {

// The most of Firefox's history database (with its write-ahead log) that a
// capture copies.
constexpr qint64 kMaxFirefoxHistoryBytes = 512 * 1024 * 1024;

// A visit of the history: the page, as its title stands now, and when.
struct FirefoxVisit {
    ShownPage page;
    QDateTime time;

    friend bool operator==(const FirefoxVisit &, const FirefoxVisit &) = default;
};

struct FirefoxVisitsReading {
    std::vector<FirefoxVisit> visits;
    ReadProblem problem = ReadProblem::none;
};

// The visits after `since` (all when invalid), newest first, at most
// maxVisits, of pages a window shows as its own, in the history of the
// Firefox profile in this folder: pages a window shows before its session
// store says so. The history database is copied with its write-ahead log
// into a temporary folder first, since the running browser holds it locked
// and writes it meanwhile; the copy is removed afterwards. noSession without
// a history, tooLarge beyond maxBytes, unreadable when it cannot be copied,
// notUnderstood when the copy is no history database; none found is no
// problem.
FirefoxVisitsReading firefoxVisitsSince(const QString &profileFolder, const QDateTime &since,
                                        qint64 maxBytes = kMaxFirefoxHistoryBytes, int maxVisits = 200);

// When the history was last written (its database or its log), invalid
// without one.
QDateTime firefoxHistoryWritten(const QString &profileFolder);

} // namespace lantrove
