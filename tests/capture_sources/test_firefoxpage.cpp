#include "capture/sources/firefoxpage.h"
#include "firefoxsessionjson.h"
#include "mozlz4file.h"
#include "placesdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

#include "support/pagereading.h"
#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;
using namespace std::chrono_literals;

namespace {

const ShownPage kA{"file:///tmp/a.html", "Page A"};
const ShownPage kB{"file:///tmp/b.html", "Page B"};
const ShownPage kOld{"file:///tmp/old.html", "Page ancienne"};
const ShownPage kUntitled{"file:///tmp/u.html", "file:///tmp/u.html"};

// A profile folder with session files and a history of its own.
class Profile {
public:
    Profile() { QDir(folder_.path()).mkpath(QStringLiteral("sessionstore-backups")); }

    QString path() const { return folder_.path(); }
    QString sessionFile(const char *name) const
    {
        return folder_.filePath(QStringLiteral("sessionstore-backups/") + QLatin1StringView(name));
    }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(sessionFile(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A session of one window showing this page.
    void writeSession(const char *name, const ShownPage &page) const
    {
        write(name, mozLz4(sessionJson({{{{{page}, 1}}, 1}}, 1)));
    }

private:
    QTemporaryDir folder_;
};

FirefoxWindowView titled(const QString &windowTitle)
{
    FirefoxWindowView view;
    view.title = windowTitle;
    return view;
}

// Quick to give up on a missing session file.
const FirefoxReadLimits kQuick{.absentRetries = 2, .absentWait = 1ms};

} // namespace

TEST(FirefoxPage, TheSessionFileThenThePreviousOneWhileItIsReplaced)
{
    Profile profile;
    profile.writeSession("recovery.baklz4", kOld);
    EXPECT_EQ(firefoxSessionFilePage(profile.path(), window(kOld), kQuick), PageReading::found(kOld));
    EXPECT_EQ(firefoxSessionFilePage(profile.path(), "", kQuick), PageReading::found(kOld));

    profile.writeSession("recovery.jsonlz4", kA);
    EXPECT_EQ(firefoxSessionFilePage(profile.path(), window(kA), kQuick), PageReading::found(kA));
    EXPECT_EQ(firefoxSessionFilePage(profile.path(), window(kOld), kQuick),
              PageReading::failed(ReadProblem::noMatchingTitle));

    // Firefox renames the file away, then the new one in: a reader that
    // looks in between waits for the new one.
    profile.writeSession("recovery.jsonlz4.tmp", kB);
    QFile::rename(profile.sessionFile("recovery.jsonlz4"), profile.sessionFile("recovery.baklz4.new"));
    std::thread firefox([&] {
        std::this_thread::sleep_for(50ms);
        QFile::rename(profile.sessionFile("recovery.jsonlz4.tmp"), profile.sessionFile("recovery.jsonlz4"));
    });
    const PageReading reading =
        firefoxSessionFilePage(profile.path(), "", {.absentRetries = 1000, .absentWait = 1ms});
    firefox.join();
    EXPECT_EQ(reading, PageReading::found(kB));
}

TEST(FirefoxPage, TheHistoryTellsAPageTheSessionHasNotCaughtUpWith)
{
    Profile profile;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
    PlacesDatabase places(profile.path());
    places.visit(kOld.url, kOld.title, now - 3'600'000'000);
    places.visit(kB.url, kB.title, now - 1'000'000);

    // Before the first session file, every visit counts.
    EXPECT_EQ(firefoxShownPage(profile.path(), titled(window(kB)), kQuick), PageReading::found(kB));
    profile.writeSession("recovery.jsonlz4", kA);
    // Visited since the session was written.
    places.visit(kB.url, kB.title, now + 5'000'000);
    places.visit("file:///tmp/untitled.html", "", now + 6'000'000);
    struct Case {
        const char *what;
        QString windowTitle;
        PageReading expected;
    };
    const Case cases[] = {
        {"in the session", window(kA), PageReading::found(kA)},
        {"visited since the session was written", window(kB), PageReading::found(kB)},
        {"a private window", kB.title + " \u2014 Mozilla Firefox Private Browsing",
         PageReading::failed(ReadProblem::privateWindow)},
        {"visited only before the session was written", window(kOld),
         PageReading::failed(ReadProblem::noMatchingTitle)},
        {"a page without a title visited since", "Mozilla Firefox",
         PageReading::found({"file:///tmp/untitled.html", ""})},
        {"no window title: the session alone", "", PageReading::found(kA)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(firefoxShownPage(profile.path(), titled(c.windowTitle), kQuick), c.expected) << c.what;
}

TEST(FirefoxPage, ASessionFileThatCannotBeReadSaysWhyUnlessTheHistoryKnowsThePage)
{
    const QByteArray json = sessionJson({{{{{kA}, 1}}, 1}}, 1);
    struct Case {
        const char *what;
        std::function<void(const Profile &)> make;
        ReadProblem problem;
        FirefoxReadLimits limits = kQuick;
    };
    const Case cases[] = {
        {"none yet", [](const Profile &) {}, ReadProblem::noSession},
        {"damaged", [&](const Profile &p) { p.write("recovery.jsonlz4", mozLz4(json).chopped(4)); },
         ReadProblem::notUnderstood},
        {"not JSON", [](const Profile &p) { p.write("recovery.jsonlz4", mozLz4("<html>")); },
         ReadProblem::notUnderstood},
        {"plain JSON", [&](const Profile &p) { p.write("recovery.jsonlz4", json); },
         ReadProblem::notUnderstood},
        {"a folder in its place",
         [](const Profile &p) { QDir().mkpath(p.sessionFile("recovery.jsonlz4")); },
         ReadProblem::unreadable},
        {"a file larger than the limit",
         [&](const Profile &p) { p.write("recovery.jsonlz4", mozLz4(json)); }, ReadProblem::tooLarge,
         {.maxSessionBytes = 40, .absentRetries = 0}},
        {"decoding to more than the limit",
         [&](const Profile &p) { p.write("recovery.jsonlz4", mozLz4(json + QByteArray(4000, ' '))); },
         ReadProblem::tooLarge, {.maxSessionBytes = 2000, .absentRetries = 0}},
        {"too many tabs", [&](const Profile &p) { p.write("recovery.jsonlz4", mozLz4(json)); },
         ReadProblem::tooLarge, {.maxTabs = 1, .absentRetries = 0}},
    };
    for (const Case &c : cases) {
        Profile profile;
        c.make(profile);
        EXPECT_EQ(firefoxShownPage(profile.path(), titled(window(kB)), c.limits), PageReading::failed(c.problem))
            << c.what;
        PlacesDatabase places(profile.path());
        places.visit(kB.url, kB.title, 1797394800000000);
        EXPECT_EQ(firefoxShownPage(profile.path(), titled(window(kB)), c.limits), PageReading::found(kB)) << c.what;
    }

    // A history that cannot be read tells so when the session has no page.
    Profile profile;
    profile.writeSession("recovery.jsonlz4", kA);
    profile.write("../places.sqlite", QByteArray("not a database\n").repeated(500));
    EXPECT_EQ(firefoxShownPage(profile.path(), titled(window(kB)), kQuick),
              PageReading::failed(ReadProblem::notUnderstood));
    EXPECT_EQ(firefoxShownPage(profile.path(), titled(window(kA)), kQuick), PageReading::found(kA));
}
