#pragma once

#include <QSqlDatabase>
#include <QString>

namespace lantrove::testing {

// A Firefox history database (places.sqlite) of the tests' own, held as
// Firefox holds it: in write-ahead-log mode under an exclusive lock, its
// visits in the log until it is closed.
class PlacesDatabase {
public:
    explicit PlacesDatabase(const QString &profileFolder);
    ~PlacesDatabase();
    PlacesDatabase(const PlacesDatabase &) = delete;
    PlacesDatabase &operator=(const PlacesDatabase &) = delete;

    // Firefox's kinds of visit.
    enum VisitType { link = 1, typed = 2, download = 7, framedLink = 8 };

    // A visit at a date (microseconds since 1970) of the page at this
    // address, which takes this title.
    void visit(const QString &url, const QString &title, qint64 date, VisitType type = link);
    // Moves the log into the database and lets it go.
    void close();

private:
    void run(const QString &statement);

    QString name_;
    QSqlDatabase connection_;
};

} // namespace lantrove::testing
