#include "capture/sources/firefoxhistory.h"

#include "capture/sources/firefoxplaces.h"
#include "capture/sources/sqlitebound.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <limits>

namespace lantrove {

namespace {

// Visits of pages the window does not show as its own: embedded ones (4),
// downloads (7) and pages in frames (8).
const QString kVisitsSince = QStringLiteral(
    "SELECT p.url, p.title, v.visit_date FROM moz_historyvisits v JOIN moz_places p ON p.id = v.place_id "
    "WHERE v.visit_date > :since AND v.visit_type NOT IN (4, 7, 8) "
    "ORDER BY v.visit_date DESC, v.id DESC LIMIT :max");

// A history Firefox wrote answers in milliseconds; a hostile one (a view
// that recurses for ever) holds the capture no longer.
constexpr std::chrono::milliseconds kQueryBound{2000};

// Runs `ask` on the copy; notUnderstood when the copy is no database it
// can ask, whatever ask answers otherwise; tooLarge when it takes too long.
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
            const QDeadlineTimer deadline(kQueryBound);
            const SqliteBound bound(connection, [&deadline] { return deadline.hasExpired(); });
            {
                QSqlQuery statement(connection);
                if (bound.holds() && ask(statement))
                    problem = ReadProblem::none;
                if (deadline.hasExpired())
                    problem = ReadProblem::tooLarge;
                statement.finish();
            }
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
    const qint64 bytes = placesBytes(profile);
    if (bytes < 0)
        return ReadProblem::noSession;
    if (bytes > maxBytes)
        return ReadProblem::tooLarge;

    // Copied while the browser writes: a copy that does not read may have
    // caught the database in the middle of taking in its log, so once more.
    ReadProblem problem = ReadProblem::unreadable;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTemporaryDir copy;
        if (!copy.isValid() || !copyPlaces(profile, QDir(copy.path())))
            return ReadProblem::unreadable;
        problem = query(QDir(copy.path()).filePath(kPlacesDatabase), ask);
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
    for (const QString &name : {kPlacesDatabase, kPlacesLog}) {
        const QFileInfo file(profile.filePath(name));
        if (file.exists() && (!written.isValid() || file.lastModified() > written))
            written = file.lastModified();
    }
    return written;
}

} // namespace lantrove
