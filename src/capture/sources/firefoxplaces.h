#pragma once

#include <QDir>
#include <QString>

namespace lantrove {

// Firefox's history and bookmarks of a profile: the places database and its
// write-ahead log beside it.
inline const QString kPlacesDatabase = QStringLiteral("places.sqlite");
inline const QString kPlacesLog = QStringLiteral("places.sqlite-wal");

// The bytes of the database and its log; -1 when nothing has its name.
qint64 placesBytes(const QDir &profile);

// The database and its log, copied side by side into an empty folder, so
// that SQLite reads the log's committed pages over the database's while the
// browser keeps its own files locked and written. A log cut short in the
// middle of a page written meanwhile is no harm: SQLite checks each page's
// sum and stops before it.
bool copyPlaces(const QDir &profile, const QDir &copy);

} // namespace lantrove
