#include "capture/sources/firefoxhistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <limits>

namespace lantrove {

namespace {

const QString kDatabase = QStringLiteral("places.sqlite");
const QString kLog = QStringLiteral("places.sqlite-wal");

// Visits of pages the window does not show as its own: embedded ones (4),
// downloads (7) and pages in frames (8).
const QString kVisitsSince = QStringLiteral(
    "SELECT p.url, p.title, v.visit_date FROM moz_historyvisits v JOIN moz_places p ON p.id = v.place_id "
    "WHERE v.visit_date > :since AND v.visit_type NOT IN (4, 7, 8) "
    "ORDER BY v.visit_date DESC, v.id DESC LIMIT :max");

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

// Runs `ask` on the copy; notUnderstood when the copy is no database it
// can ask, whatever ask answers otherwise.
template <typename Ask>
ReadProblem query(const QString &database, Ask ask)
{
    // A connection of its own, however many reads run, removed once its
    // last handle is gone.
    const QString name = QStringLiteral("lantrove-firefox-history-") + QUuid::createUuid().toString();
    ReadProblem problem = ReadProblem::notUnderstood;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(database);
        if (!connection.isValid()) {
            problem = ReadProblem::unreadable;
        } else if (connection.open()) {
            QSqlQuery statement(connection);
            if (ask(statement))
                problem = ReadProblem::none;
            statement.finish();
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

// Copies the history and asks the copy. Bounded: Firefox itself keeps its
// history to some tens of megabytes by expiring old visits, so a copy costs
// little; maxBytes refuses a database beyond that before anything is copied.
template <typename Ask>
ReadProblem askHistory(const QString &profileFolder, qint64 maxBytes, Ask ask)
{
    const QDir profile(profileFolder);
    const QFileInfo database(profile.filePath(kDatabase));
    if (!database.exists())
        return ReadProblem::noSession;
    const QFileInfo log(profile.filePath(kLog));
    if (database.size() + (log.exists() ? log.size() : 0) > maxBytes)
        return ReadProblem::tooLarge;

    // Copied while the browser writes: a copy that does not read may have
    // caught the database in the middle of taking in its log, so once more.
    ReadProblem problem = ReadProblem::unreadable;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTemporaryDir copy;
        if (!copy.isValid() || !copyHistory(profile, QDir(copy.path())))
            return ReadProblem::unreadable;
        problem = query(QDir(copy.path()).filePath(kDatabase), ask);
        if (problem != ReadProblem::notUnderstood)
            break;
    }
    return problem;
}

} // namespace

FirefoxVisitsReading firefoxVisitsSince(const QString &profileFolder, const QDateTime &since, qint64 maxBytes,
                                        int maxVisits)
{
    FirefoxVisitsReading reading;
    // Firefox counts microseconds since 1970.
    const qint64 after = since.isValid() ? since.toMSecsSinceEpoch() * 1000 : std::numeric_limits<qint64>::min();
    reading.problem = askHistory(profileFolder, maxBytes, [&](QSqlQuery &visits) {
        if (!visits.prepare(kVisitsSince))
            return false;
        visits.bindValue(QStringLiteral(":since"), after);
        visits.bindValue(QStringLiteral(":max"), maxVisits);
        if (!visits.exec())
            return false;
        while (visits.next()) {
            reading.visits.push_back({{visits.value(0).toString(), visits.value(1).toString()},
                                      QDateTime::fromMSecsSinceEpoch(visits.value(2).toLongLong() / 1000,
                                                                     Qt::UTC)});
        }
        return true;
    });
    if (reading.problem != ReadProblem::none)
        reading.visits.clear();
    return reading;
}

QDateTime firefoxHistoryWritten(const QString &profileFolder)
{
    const QDir profile(profileFolder);
    QDateTime written;
    for (const QString &name : {kDatabase, kLog}) {
        const QFileInfo file(profile.filePath(name));
        if (file.exists() && (!written.isValid() || file.lastModified() > written))
            written = file.lastModified();
    }
    return written;
}

} // namespace lantrove
