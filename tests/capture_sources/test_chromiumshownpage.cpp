#include "capture/sources/chromiumshownpage.h"
#include "sessionbytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include "support/qtprint.h"

using namespace lantrove;
using lantrove::testing::SessionBytes;
using namespace std::chrono_literals;

namespace {

void append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

} // namespace

TEST(ChromiumShownPage, FromAFileThatIsMissingOrNotASessionOrNoFileYet)
{
    QTemporaryDir work;
    const QString garbage = work.filePath(QStringLiteral("Session_1"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a session file");
    file.close();
    EXPECT_EQ(chromiumPageFromSessionFile(work.filePath(QStringLiteral("absent")), "A", 0ms).problem,
              ReadProblem::unreadable);
    EXPECT_EQ(chromiumPageFromSessionFile(work.path(), "A", 0ms).problem, ReadProblem::unreadable);
    EXPECT_EQ(chromiumPageFromSessionFile({}, "A", 0ms).problem, ReadProblem::noSession);
    EXPECT_EQ(chromiumPageFromSessionFile(garbage, "A", 0ms).problem, ReadProblem::notUnderstood);
}

// The browser has not written the page that the window shows yet: the file
// still has the page before it, untitled as the shown page always is. The
// reading waits for the browser's write and answers with the new page.
TEST(ChromiumShownPage, AGuessWaitsForTheBrowsersNextWrite)
{
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("Session_13441868406436322"));
    append(path, SessionBytes().window(1, 11, "file:///avant.html").activeWindow(1).marker());

    std::thread browser([&] {
        QThread::msleep(300);
        // A write in two pieces, as the browser makes it.
        const QByteArray write = SessionBytes()
                                     .navigation(11, 0, "file:///avant.html", u"Avant"_qs)
                                     .selectedNavigation(11, 1)
                                     .navigation(11, 1, "file:///apres.html", {})
                                     .bytes()
                                     .sliced(8);
        append(path, write.first(20));
        QThread::msleep(30);
        append(path, write.sliced(20));
    });
    const PageReading reading = chromiumPageFromSessionFile(path, "Après - Chromium", 10s);
    browser.join();
    EXPECT_EQ(reading.page, (ShownPage{"file:///apres.html", ""}));

    // Nothing more written: after the wait, the guess stands.
    EXPECT_EQ(chromiumPageFromSessionFile(path, "Après - Chromium", 100ms).page,
              (ShownPage{"file:///apres.html", ""}));
}

TEST(ChromiumShownPage, WaitsForTheNextWriteWithinItsBound)
{
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("Session_1"));
    append(path, "SNSS");
    EXPECT_FALSE(waitForNextWrite(path, 50ms));
    std::thread writer([&] {
        QThread::msleep(100);
        append(path, "\x03\0\0\0");
    });
    EXPECT_TRUE(waitForNextWrite(path, 10s));
    writer.join();
    EXPECT_FALSE(waitForNextWrite(work.filePath(QStringLiteral("absent")), 50ms));
}

// A file written after the window's last change (its title, its
// activation, the user's input in it) holds it: answered at once, no write
// waited for. A change after the file, or one too close before it to be in
// it, is waited for.
TEST(ChromiumShownPage, AFileWrittenAfterTheWindowsLastChangeAnswersAtOnce)
{
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("Session_13441868406436322"));
    append(path, SessionBytes()
                     .window(1, 11, "file:///avant.html")
                     .navigation(11, 0, "file:///avant.html", u"Boutique"_qs)
                     .activeWindow(1)
                     .marker());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-20);
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    struct Case {
        const char *what;
        QDateTime lastChange;
        bool waited;
    };
    const Case cases[] = {
        {"changed long before the file", written.addSecs(-10), false},
        {"changed a moment before the file was written", written.addMSecs(-100), true},
        {"changed after the file", written.addSecs(5), true},
        {"nothing known of the window's changes", {}, true},
    };
    for (const Case &c : cases) {
        int lookups = 0;
        const auto files = [&] {
            ++lookups;
            return QStringList{path};
        };
        ChromiumWindowView window;
        window.title = QStringLiteral("Boutique - Chromium");
        window.lastChange = c.lastChange;
        const PageReading reading = chromiumShownPage(files, window, 200ms);
        EXPECT_EQ(reading.page, (ShownPage{"file:///avant.html", "Boutique"})) << c.what;
        EXPECT_EQ(lookups > 1, c.waited) << c.what;
    }
}
