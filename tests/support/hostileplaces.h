#pragma once

// A places database whose bookmarks table was replaced by a view that
// recurses for ever and never yields a row: a read of it never ends by itself.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace lantrove::testing {

inline bool writeEndlessPlaces(const QString &profileFolder)
{
    QDir().mkpath(profileFolder);
    const QString name = QUuid::createUuid().toString();
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(profileFolder).filePath(QStringLiteral("places.sqlite")));
        if (db.open()) {
            QSqlQuery query(db);
            written = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS moz_places (id INTEGER PRIMARY KEY, url TEXT)")) &&
                      query.exec(QStringLiteral(
                          "CREATE VIEW IF NOT EXISTS moz_bookmarks AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                          "SELECT i + 1 FROM n) SELECT i AS id, 0 AS parent, 2 AS type, 0 AS position, "
                          "'' AS title, 0 AS fk, '' AS guid FROM n WHERE i < 0"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return written;
}

} // namespace lantrove::testing
