/*
 * Creates places.sqlite in a given folder and fills it through one named SQLite connection, open
 * from the constructor until close. The lock and log settings come before the tables, so the
 * schema is already written under them. A statement that fails is reported as a test failure that
 * does not stop the test, and the code goes on to the next one.
 */
#include "placesdatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace lantrove::testing {

namespace {

// The two tables as Firefox 153 creates them, and the index of visit dates.
const char *const kSchema[] = {
    "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
    "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
    "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date "
    "INTEGER , guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 "
    "NOT NULL , description TEXT, preview_image_url TEXT, site_name TEXT, origin_id INTEGER, "
    "recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency "
    "INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX moz_places_url_hashindex ON moz_places (url_hash, url)",
    "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id "
    "INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 "
    "NOT NULL, triggeringPlaceId INTEGER)",
    "CREATE INDEX moz_historyvisits_dateindex ON moz_historyvisits (visit_date)",
};

// Qt keeps connections by name and replaces one when its name is added again, so the count gives
// each object a name of its own.
int connections = 0;

} // namespace

PlacesDatabase::PlacesDatabase(const QString &profileFolder)
    : name_(QStringLiteral("test-places-%1").arg(++connections))
{
    connection_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    connection_.setDatabaseName(QDir(profileFolder).filePath(QStringLiteral("places.sqlite")));
    EXPECT_TRUE(connection_.open()) << connection_.lastError().text().toStdString();
    // Set before the switch to WAL: with the exclusive lock in force first, SQLite keeps the log's
    // index in its own memory and makes no shared-memory file.
    run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    run(QStringLiteral("PRAGMA journal_mode = WAL"));
    // 0 turns automatic checkpoints off, so rows stay in the log however long it grows.
    run(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    for (const char *statement : kSchema)
        run(QString::fromLatin1(statement));
}

PlacesDatabase::~PlacesDatabase()
{
    close();
}

void PlacesDatabase::run(const QString &statement)
{
    QSqlQuery query(connection_);
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": "
                                       << query.lastError().text().toStdString();
}

void PlacesDatabase::visit(const QString &url, const QString &title, qint64 date, VisitType type)
{
    // The conflict clause relies on the unique index over url_hash and url. A second visit to an
    // address keeps the row and its id but takes the new title and date, even when that date is
    // earlier.
    QSqlQuery place(connection_);
    place.prepare(QStringLiteral(
        "INSERT INTO moz_places (url, title, url_hash, last_visit_date) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (url_hash, url) DO UPDATE SET title = excluded.title, "
        "last_visit_date = excluded.last_visit_date"));
    place.addBindValue(url);
    place.addBindValue(title);
    // The shift clears the top bit, so the hash fits a signed column without turning negative.
    place.addBindValue(qint64(qHash(url) >> 1));
    place.addBindValue(date);
    EXPECT_TRUE(place.exec()) << place.lastError().text().toStdString();

    QSqlQuery visit(connection_);
    // Takes the place's id from the row written above, so that statement has to run first.
    visit.prepare(QStringLiteral(
        "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) "
        "SELECT 0, id, ?, ?, 0 FROM moz_places WHERE url = ?"));
    visit.addBindValue(date);
    visit.addBindValue(int(type));
    visit.addBindValue(url);
    EXPECT_TRUE(visit.exec()) << visit.lastError().text().toStdString();
}

void PlacesDatabase::close()
{
    if (!connection_.isValid())
        return;
    connection_.close();
    // The handle must let go before removeDatabase, which otherwise warns that the connection is
    // still in use.
    connection_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

} // namespace lantrove::testing
