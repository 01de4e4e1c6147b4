#pragma once

#include "capture/shownpage.h"

#include <QString>

namespace lantrove {

// The most of Firefox's history database (with its write-ahead log) that a
// capture copies.
constexpr qint64 kMaxFirefoxHistoryBytes = 512 * 1024 * 1024;

// The newest visit, in the history of the Firefox profile in this folder, to
// a page with exactly this title: the page a window shows before its session
// store says so. The history database is copied with its write-ahead log
// into a temporary folder first, since the running browser holds it locked
// and writes it meanwhile; the copy is removed afterwards. noSession without a
// history, tooLarge beyond maxBytes, unreadable when it cannot be copied,
// notUnderstood when the copy is no history database, noMatchingTitle when
// no visit has this title.
PageReading newestFirefoxVisit(const QString &profileFolder, const QString &pageTitle,
                               qint64 maxBytes = kMaxFirefoxHistoryBytes);

} // namespace lantrove
