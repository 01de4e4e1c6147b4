#include "capture/sources/firefoxhistory.h"
#include "placesdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/pagereading.h"
#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

FirefoxVisit visit(const QString &url, const QString &title, qint64 date)
{
    return {{url, title}, QDateTime::fromMSecsSinceEpoch(date / 1000, Qt::UTC)};
}

// Visits in no order of date: they come newest first.
void visitPages(PlacesDatabase &places)
{
    places.visit("file:///tmp/a1.html", "Page A", 1797394700000000);
    places.visit("file:///tmp/a2.html", "Page A", 1797394900000000, PlacesDatabase::typed);
    places.visit("file:///tmp/a3.html", "Page A", 1797394800000000);
    places.visit("file:///tmp/b.html", "Page B", 1797394950000000);
    // A page in a frame and a download are not what a window shows.
    places.visit("file:///tmp/frame.html", "Page A", 1797395000000000, PlacesDatabase::framedLink);
    places.visit("file:///tmp/a.pdf", "Page A", 1797395100000000, PlacesDatabase::download);
    // A page visited again and renamed since: its title as it stands now.
    places.visit("file:///tmp/c.html", "Page C", 1797394600000000);
    places.visit("file:///tmp/c.html", "Page C, renamed", 1797394650000000);
}

void expectVisits(const QString &profile, const char *what)
{
    const FirefoxVisit b = visit("file:///tmp/b.html", "Page B", 1797394950000000);
    const FirefoxVisit a2 = visit("file:///tmp/a2.html", "Page A", 1797394900000000);
    struct Case {
        QDateTime since;
        int maxVisits;
        std::vector<FirefoxVisit> expected;
    };
    const Case cases[] = {
        {{},
         200,
         {b, a2, visit("file:///tmp/a3.html", "Page A", 1797394800000000),
          visit("file:///tmp/a1.html", "Page A", 1797394700000000),
          visit("file:///tmp/c.html", "Page C, renamed", 1797394650000000),
          visit("file:///tmp/c.html", "Page C, renamed", 1797394600000000)}},
        // After a moment, not at it.
        {QDateTime::fromMSecsSinceEpoch(1797394800000, Qt::UTC), 200, {b, a2}},
        {{}, 1, {b}},
        {QDateTime::fromMSecsSinceEpoch(1797395200000, Qt::UTC), 200, {}},
    };
    for (const Case &c : cases) {
        const FirefoxVisitsReading reading = firefoxVisitsSince(profile, c.since, kMaxFirefoxHistoryBytes, c.maxVisits);
        EXPECT_EQ(reading.problem, ReadProblem::none) << what;
        EXPECT_EQ(reading.visits, c.expected) << what << ": since " << c.since.toString(Qt::ISODate).toStdString();
    }
}

// $TMPDIR for the code under test, put back afterwards.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const QString &folder) : saved_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderVariable() { qputenv("TMPDIR", saved_); }

private:
    QByteArray saved_;
};

} // namespace

TEST(FirefoxHistory, TheVisitsSinceAMomentFromTheLogOfALockedDatabaseAndAfterItsClose)
{
    QTemporaryDir profile;
    PlacesDatabase places(profile.path());
    visitPages(places);
    // As while Firefox runs: the visits are in the log, the database locked.
    ASSERT_GT(QFileInfo(profile.filePath("places.sqlite-wal")).size(), 0);
    expectVisits(profile.path(), "in the log");

    places.close();
    ASSERT_FALSE(QFile::exists(profile.filePath("places.sqlite-wal")));
    expectVisits(profile.path(), "in the database");
}

TEST(FirefoxHistory, LeavesNoCopyNorConnectionBehind)
{
    QTemporaryDir profile;
    PlacesDatabase places(profile.path());
    visitPages(places);
    QTemporaryDir scratch;
    const QStringList connections = QSqlDatabase::connectionNames();
    {
        TemporaryFolderVariable variable(scratch.path());
        EXPECT_FALSE(firefoxVisitsSince(profile.path(), {}).visits.empty());
        EXPECT_TRUE(firefoxVisitsSince(profile.path(), QDateTime::currentDateTimeUtc()).visits.empty());
    }
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
}

TEST(FirefoxHistory, WhatIsNoHistoryDatabaseSaysWhy)
{
    QTemporaryDir work;
    const auto profile = [&](const QString &name) {
        QDir(work.path()).mkpath(name);
        return work.filePath(name);
    };
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };

    write(profile("garbage") + "/places.sqlite", QByteArray("not a database\n").repeated(500));
    {
        // A database, but not Firefox's history.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "test-other");
        other.setDatabaseName(profile("other") + "/places.sqlite");
        ASSERT_TRUE(other.open());
        other.exec("CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, title TEXT)");
        other.close();
    }
    QSqlDatabase::removeDatabase("test-other");
    QDir(profile("folder")).mkpath("places.sqlite");
    // A pipe in its place, which no one writes: a copy would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(profile("pipe") + "/places.sqlite").constData(), 0600), 0);
    // Visits that a view recursing for ever never yields: the read is cut off.
    {
        QSqlDatabase endless = QSqlDatabase::addDatabase("QSQLITE", "test-endless");
        endless.setDatabaseName(profile("endless") + "/places.sqlite");
        ASSERT_TRUE(endless.open());
        endless.exec("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT)");
        endless.exec("INSERT INTO moz_places VALUES (1, 'http://a.example/', 'A')");
        endless.exec("CREATE VIEW moz_historyvisits AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n) SELECT i AS id, 1 AS place_id, 0 AS visit_date, 1 AS visit_type "
                     "FROM n WHERE i < 0");
        endless.close();
    }
    QSqlDatabase::removeDatabase("test-endless");
    QTemporaryDir large;
    PlacesDatabase places(large.path());
    visitPages(places);

    struct Case {
        const char *what;
        QString profile;
        qint64 maxBytes;
        ReadProblem problem;
    };
    const Case cases[] = {
        {"no history yet", profile("empty"), kMaxFirefoxHistoryBytes, ReadProblem::noSession},
        {"no profile", work.filePath("none"), kMaxFirefoxHistoryBytes, ReadProblem::noSession},
        {"not a database", work.filePath("garbage"), kMaxFirefoxHistoryBytes, ReadProblem::notUnderstood},
        {"another database", work.filePath("other"), kMaxFirefoxHistoryBytes, ReadProblem::notUnderstood},
        {"a folder in its place", work.filePath("folder"), kMaxFirefoxHistoryBytes, ReadProblem::unreadable},
        {"a pipe in its place", work.filePath("pipe"), kMaxFirefoxHistoryBytes, ReadProblem::unreadable},
        {"visits without end", work.filePath("endless"), kMaxFirefoxHistoryBytes, ReadProblem::tooLarge},
        {"over the limit with its log", large.path(), QFileInfo(large.filePath("places.sqlite")).size(),
         ReadProblem::tooLarge},
    };
    for (const Case &c : cases)
    {
        const FirefoxVisitsReading reading = firefoxVisitsSince(c.profile, {}, c.maxBytes);
        EXPECT_EQ(reading.problem, c.problem) << c.what;
        EXPECT_TRUE(reading.visits.empty()) << c.what;
    }
}
