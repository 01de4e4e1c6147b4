#include "capture/sources/firefoxhistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

namespace lantrove {

namespace {

const QString kDatabase = QStringLiteral("places.sqlite");
const QString kLog = QStringLiteral("places.sqlite-wal");

// Visits of pages the window does not show as its own: embedded ones (4),
// downloads (7) and pages in frames (8).
const QString kNewestVisit = QStringLiteral(
    "SELECT p.url, p.title FROM moz_historyvisits v JOIN moz_places p ON p.id = v.place_id "
    "WHERE p.title = :title AND v.visit_type NOT IN (4, 7, 8) "
    "ORDER BY v.visit_date DESC, v.id DESC LIMIT 1");

// The database and its log, copied side by side so that SQLite reads the
// log's committed pages over the database's. A log cut short in the middle
// of a page written meanwhile is no harm: SQLite checks each page's sum and
// stops before it.
bool copyHistory(const QDir &profile, const QDir &copy)
{
    if (!QFile::copy(profile.filePath(kDatabase), copy.filePath(kDatabase)))
        return false;
    if (QFile::exists(profile.filePath(kLog)) &&
        !QFile::copy(profile.filePath(kLog), copy.filePath(kLog)))
        return false;
    // SQLite writes beside a copy it reads through a log.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(copy.filePath(kDatabase), writable) &&
           (!QFile::exists(copy.filePath(kLog)) || QFile::setPermissions(copy.filePath(kLog), writable));
}

PageReading query(const QString &database, const QString &pageTitle)
{
    // A connection of its own, however many reads run, removed once its
    // last handle is gone.
    const QString name = QStringLiteral("lantrove-firefox-history-") + QUuid::createUuid().toString();
    PageReading reading = PageReading::failed(ReadProblem::notUnderstood);
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(database);
        if (!connection.isValid()) {
            reading = PageReading::failed(ReadProblem::unreadable);
        } else if (connection.open()) {
            QSqlQuery newest(connection);
            if (newest.prepare(kNewestVisit)) {
                newest.bindValue(QStringLiteral(":title"), pageTitle);
                if (newest.exec()) {
                    reading = newest.next() ? PageReading::found({newest.value(0).toString(),
                                                                  newest.value(1).toString()})
                                            : PageReading::failed(ReadProblem::noMatchingTitle);
                }
            }
            newest.finish();
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return reading;
}

} // namespace

// Bounded: Firefox itself keeps its history to some tens of megabytes by
// expiring old visits, so a copy costs little; maxBytes refuses a database
// beyond that before anything is copied. The query reads the visits from the
// newest through their date index and stops at the first with the title.
PageReading newestFirefoxVisit(const QString &profileFolder, const QString &pageTitle,
                               qint64 maxBytes)
{
    const QDir profile(profileFolder);
    const QFileInfo database(profile.filePath(kDatabase));
    if (!database.exists())
        return PageReading::failed(ReadProblem::noSession);
    const QFileInfo log(profile.filePath(kLog));
    if (database.size() + (log.exists() ? log.size() : 0) > maxBytes)
        return PageReading::failed(ReadProblem::tooLarge);

    // Copied while the browser writes: a copy that does not read may have
    // caught the database in the middle of taking in its log, so once more.
    PageReading reading = PageReading::failed(ReadProblem::unreadable);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTemporaryDir copy;
        if (!copy.isValid() || !copyHistory(profile, QDir(copy.path())))
            return PageReading::failed(ReadProblem::unreadable);
        reading = query(QDir(copy.path()).filePath(kDatabase), pageTitle);
        if (reading.problem != ReadProblem::notUnderstood)
            break;
    }
    return reading;
}

} // namespace lantrove
