#include "bookmarks/browserbookmarks.h"
#include "bookmarks/browserprofiles.h"
#include "bookmarks/firefoxbookmarks.h"
#include "bookmarks/bookmarkimport.h"
#include "model/addressnames.h"
#include "support/headlessfirefox.h"
#include "support/hostileplaces.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace lantrove;

using lantrove::testing::HeadlessFirefox;
using lantrove::testing::writeFile;

// Each bookmark keeps its name, or its address where it has none, in the
// browser's own database.
TEST(FirefoxBookmarks, ExportedFileGoesIntoARealFirefoxAndComesBackOut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("firefox-esr")).isEmpty())
        GTEST_SKIP() << "firefox-esr is not installed";
    const QString huge = QStringLiteral("Très long ").repeated(100'000);
    const std::vector<BookmarkFolder> folders{
        {QStringLiteral("Programmation & <C++>"),
         {"https://prog.example/a?x=1&y=2", "https://prog.example/b", "https://prog.example/c"},
         {"Recettes « d'été » & <b>gras</b></A>", "", huge}},
        {QStringLiteral("Musique"), {}},
        {QStringLiteral("Café"), {"https://café.example/é", "www.sans-schema.example/"}, {"Café crème", " ligne\ncoupée "}},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.html"));
    writeFile(file, browserBookmarksFile(folders));

    HeadlessFirefox firefox(file);
    BookmarkReading reading;
    const auto imported = [&] {
        reading = readFirefoxBookmarks(firefox.profile());
        return std::any_of(reading.bookmarks.begin(), reading.bookmarks.end(),
                           [](const Bookmark &b) { return b.address.contains(u"sans-schema"); });
    };
    ASSERT_TRUE(QTest::qWaitFor(imported, 90000)) << "Firefox imported nothing";
    ASSERT_EQ(reading.problem, BookmarkProblem::none);

    std::vector<std::tuple<QString, QString, QString>> ours;
    for (const Bookmark &bookmark : reading.bookmarks) {
        const QString folder = bookmark.folders.value(bookmark.folders.size() - 1);
        if (folder == u"Programmation & <C++>" || folder == u"Café")
            ours.emplace_back(folder, bookmark.title, bookmark.address);
    }
    const std::vector<std::tuple<QString, QString, QString>> expected{
        {"Programmation & <C++>", "Recettes « d'été » & <b>gras</b></A>", "https://prog.example/a?x=1&y=2"},
        {"Programmation & <C++>", "https://prog.example/b", "https://prog.example/b"},
        {"Programmation & <C++>", cleanName(huge), "https://prog.example/c"},
        {"Café", "Café crème", "https://xn--caf-dma.example/%C3%A9"},
        {"Café", "ligne coupée", "http://www.sans-schema.example/"},
    };
    EXPECT_EQ(ours, expected);

    // Back into a category that holds one of them already.
    QStringList addresses;
    for (const Bookmark &bookmark : reading.bookmarks)
        addresses << bookmark.address;
    const ImportPlan plan = planImport({"https://prog.example/b"}, addresses);
    EXPECT_TRUE(plan.added.contains(QStringLiteral("https://prog.example/a?x=1&y=2")));
    EXPECT_FALSE(plan.added.contains(QStringLiteral("https://prog.example/b")));
    EXPECT_EQ(plan.alreadyInCategory, 1);
}

TEST(FirefoxBookmarks, ADatabaseThatIsNoneOrTooLargeGivesItsProblem)
{
    QTemporaryDir profile;
    EXPECT_EQ(readFirefoxBookmarks(profile.path()).problem, BookmarkProblem::unreadable);
    const QString database = QDir(profile.path()).filePath(QStringLiteral("places.sqlite"));
    writeFile(database, QByteArray("SQLite format 3\0garbage", 24) + QByteArray(4096, '\xff'));
    EXPECT_EQ(readFirefoxBookmarks(profile.path()).problem, BookmarkProblem::notBookmarks);
    QFile(database).resize(qint64(1) << 30);
    EXPECT_EQ(readFirefoxBookmarks(profile.path(), ReadingBound(), kMaxPlacesBytes).problem, BookmarkProblem::tooLarge);
}

TEST(BrowserProfiles, FindsFirefoxAndChromiumFamilyProfilesWithBookmarks)
{
    QTemporaryDir home;
    const QDir dir(home.path());
    writeFile(dir.filePath(QStringLiteral(".mozilla/firefox/profiles.ini")),
              "[General]\nStartWithLastProfile=1\n\n"
              "[Profile1]\nName=sans-favoris\nIsRelative=1\nPath=empty.p\n\n"
              "[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\nDefault=1\n");
    QDir().mkpath(dir.filePath(QStringLiteral(".mozilla/firefox/empty.p")));
    writeFile(dir.filePath(QStringLiteral(".mozilla/firefox/abc.default-esr/places.sqlite")), "x");
    writeFile(dir.filePath(QStringLiteral("conf/chromium/Default/Bookmarks")), "{}");
    writeFile(dir.filePath(QStringLiteral("conf/chromium/Profile 2/Preferences")), "{}");
    writeFile(dir.filePath(QStringLiteral("conf/BraveSoftware/Brave-Browser/Profile 3/Bookmarks")), "{}");
    writeFile(dir.filePath(QStringLiteral("conf/BraveSoftware/Brave-Browser/Local State")),
              R"({"profile":{"info_cache":{"Profile 3":{"name":"Perso"}}}})");

    const std::vector<BrowserProfile> found = findBrowserProfiles(
        {"HOME=" + home.path(), "XDG_CONFIG_HOME=" + dir.filePath(QStringLiteral("conf"))});
    QStringList shown;
    for (const BrowserProfile &profile : found)
        shown << profile.browser + u'|' + profile.name + u'|' + QDir(home.path()).relativeFilePath(profile.folder);
    EXPECT_EQ(shown, (QStringList{"Firefox|default-esr|.mozilla/firefox/abc.default-esr",
                                  "Chromium|Default|conf/chromium/Default",
                                  "Brave|Perso|conf/BraveSoftware/Brave-Browser/Profile 3"}));
}

// A view that recurses for ever: SQLite's own steps stop at the bound, by
// time or by a cancel from another thread, and the copy goes with them.
TEST(FirefoxBookmarks, AnEndlessDatabaseStopsAtItsBoundAndLeavesNoCopy)
{
    QTemporaryDir profile;
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    ASSERT_TRUE(lantrove::testing::writeEndlessPlaces(profile.path()));
    const auto leftInTemp = [&] {
        return QDirIterator(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).hasNext();
    };

    QElapsedTimer took;
    took.start();
    EXPECT_EQ(readFirefoxBookmarks(profile.path(), ReadingBound(std::chrono::milliseconds(300))).problem,
              BookmarkProblem::tooSlow);
    std::cout << "[ measured ] stopped by a bound of 300 ms after " << took.elapsed() << " ms\n";
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_FALSE(leftInTemp());

    std::atomic<bool> cancelled{false};
    QThread *canceller = QThread::create([&] {
        QThread::msleep(200);
        cancelled = true;
    });
    canceller->start();
    took.restart();
    EXPECT_EQ(readFirefoxBookmarks(profile.path(), ReadingBound(kMaxReadingTime, &cancelled)).problem,
              BookmarkProblem::cancelled);
    EXPECT_LT(took.elapsed(), 10000);
    canceller->wait();
    delete canceller;
    EXPECT_FALSE(leftInTemp());
    qputenv("TMPDIR", oldTemp);
}

// A pipe by the database's name would hold its copy until something writes.
TEST(FirefoxBookmarks, APipeIsNoDatabaseToCopy)
{
    QTemporaryDir profile;
    const QString pipe = QDir(profile.path()).filePath(QStringLiteral("places.sqlite"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(readFirefoxBookmarks(profile.path()).problem, BookmarkProblem::unreadable);
}
