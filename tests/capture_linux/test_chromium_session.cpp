#include "capture/linux/chromiumprofile.h"
#include "capture/sources/chromiumshownpage.h"
#include "xtestserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

constexpr int kWindowWait = 60000;

// A program of the test's own, stopped with the test.
struct Started {
    QProcess process;
    ~Started()
    {
        process.kill();
        process.waitForFinished(10000);
    }
};

// The browser runs as a user of its own when the test runs as root, so that
// it keeps its sandbox and needs no switch at all.
QStringList asBrowserUser(const QString &program)
{
    if (geteuid() != 0)
        return {program};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program};
}

void start(Started &started, const QStringList &command, const QProcessEnvironment &environment)
{
    started.process.setProcessEnvironment(environment);
    started.process.setStandardErrorFile(QProcess::nullDevice());
    started.process.start(command.first(), command.mid(1));
}

// xdotool on the test's X server: a keyboard and a window list of its own.
class Desktop {
public:
    explicit Desktop(const QString &display) : display_(display) {}

    QString run(const QStringList &arguments) const
    {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        xdotool.setProcessEnvironment(environment);
        xdotool.start("xdotool", arguments);
        xdotool.waitForFinished(20000);
        return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
    }
    QStringList windows(const QString &titlePattern) const
    {
        return run({"search", "--onlyvisible", "--name", titlePattern}).split(u'\n', Qt::SkipEmptyParts);
    }
    // The window with this title, once there is one.
    QString waitForWindow(const QString &title) const
    {
        QString window;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList found = windows(QRegularExpression::escape(title));
                window = found.isEmpty() ? QString() : found.first();
                return !window.isEmpty();
            },
            kWindowWait);
        return window;
    }
    QString title(const QString &window) const { return run({"getwindowname", window}); }
    void activate(const QString &window) const { run({"windowactivate", "--sync", window}); }
    // Typed into the address bar of the active window, as a person would.
    void goTo(const QString &address) const
    {
        run({"key", "ctrl+l"});
        QTest::qWait(300);
        run({"type", "--delay", "15", address});
        run({"key", "Return"});
    }

private:
    QString display_;
};

// What the file says while the browser has not written the change yet.
bool notWrittenYet(ReadProblem problem)
{
    return problem == ReadProblem::noSession || problem == ReadProblem::noMatchingTitle ||
           problem == ReadProblem::newSessionPending;
}

QString writePage(const QDir &folder, const QString &name, const QString &title)
{
    QFile page(folder.filePath(name));
    if (page.open(QIODevice::WriteOnly))
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8() +
                   "</title></head><body>" + title.toUtf8() + "</body></html>");
    page.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    return QUrl::fromLocalFile(page.fileName()).toString();
}

} // namespace

// Debian's chromium started as a user starts it: no switch, a fresh profile in
// its usual place, a window manager and a session bus. Its session file, once
// the browser has written it, gives the page each window shows.
TEST(ChromiumSessionOnXvfb, ReplaysThePageTheWindowShowsAfterTheBrowsersWrite)
{
    for (const char *tool : {"chromium", "Xvfb", "openbox", "dbus-daemon", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running());
    Desktop desktop(xvfb.display());

    QTemporaryDir work;
    const QDir folder(work.path());
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                           QFile::ExeGroup);
    ASSERT_TRUE(folder.mkpath("home"));
    QFile::setPermissions(folder.filePath("home"), QFile::Permissions(0x7777));
    const QString first = writePage(folder, "premiere.html", "Première page");
    const QString second = writePage(folder, "deuxieme.html", "Deuxième page");
    const QString third = writePage(folder, "troisieme.html", "Troisième page");

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("DISPLAY", xvfb.display());
    environment.insert("HOME", folder.filePath("home"));
    environment.insert("LANG", "C.UTF-8");

    Started windowManager;
    start(windowManager, {"openbox"}, environment);
    Started bus;
    start(bus, asBrowserUser("dbus-daemon") + QStringList{"--session", "--nofork", "--print-address=1"},
          environment);
    ASSERT_TRUE(bus.process.waitForReadyRead(10000));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.process.readLine()).trimmed());

    Started browser;
    browser.process.setStandardOutputFile(QProcess::nullDevice());
    start(browser, asBrowserUser("chromium") + QStringList{first}, environment);
    ASSERT_TRUE(browser.process.waitForStarted(10000));

    const QString windowA = desktop.waitForWindow("Première page - Chromium");
    ASSERT_FALSE(windowA.isEmpty()) << "chromium showed no window with the page";
    // The browser makes its session file a moment after its first window.
    QString session;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(session = chromiumSessionFileOfProcess(browser.process.processId())).isEmpty(); },
        kWindowWait));
    EXPECT_TRUE(session.startsWith(folder.filePath("home/.config/chromium/Default/Sessions/Session_")))
        << session.toStdString();

    const auto titleBecomes = [&](const QString &window, const QString &title) {
        return QTest::qWaitFor([&] { return desktop.title(window) == title + " - Chromium"; }, kWindowWait);
    };
    // A browser slowed by a busy machine may write later than the read waits
    // for it: asked again while the file says "not yet", as a user would.
    // Another window's page is never taken for the right one.
    const auto shownUrl = [&](const QString &window) {
        PageReading reading;
        (void)QTest::qWaitFor(
            [&] {
                reading = chromiumPageFromSessionFile(session, desktop.title(window));
                return reading.page || !notWrittenYet(reading.problem);
            },
            kWindowWait);
        EXPECT_EQ(reading.problem, ReadProblem::none);
        return reading.page ? reading.page->url : QString();
    };
    EXPECT_EQ(shownUrl(windowA), first);

    // Another page: asked at once, before the browser wrote it.
    desktop.activate(windowA);
    desktop.goTo(second);
    ASSERT_TRUE(titleBecomes(windowA, "Deuxième page"));
    EXPECT_EQ(shownUrl(windowA), second);

    // A second window on the first page, then the first window used again.
    desktop.run({"key", "ctrl+n"});
    QString windowB;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList all = desktop.windows(" - Chromium$");
            for (const QString &window : all) {
                if (window != windowA)
                    windowB = window;
            }
            return !windowB.isEmpty();
        },
        kWindowWait));
    desktop.activate(windowB);
    desktop.goTo(first);
    ASSERT_TRUE(titleBecomes(windowB, "Première page"));
    EXPECT_EQ(shownUrl(windowB), first);

    // A second tab there, the first one selected again, then closed.
    desktop.run({"key", "ctrl+t"});
    QTest::qWait(500);
    desktop.goTo(third);
    ASSERT_TRUE(titleBecomes(windowB, "Troisième page"));
    EXPECT_EQ(shownUrl(windowB), third);
    desktop.run({"key", "ctrl+1"});
    ASSERT_TRUE(titleBecomes(windowB, "Première page"));
    EXPECT_EQ(shownUrl(windowB), first);
    desktop.run({"key", "ctrl+w"});
    ASSERT_TRUE(titleBecomes(windowB, "Troisième page"));
    EXPECT_EQ(shownUrl(windowB), third);

    desktop.activate(windowA);
    EXPECT_EQ(shownUrl(windowA), second);
    // Without a window title, as under Wayland: the window used last, once
    // the browser has written that it is this one again.
    QString usedLast;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            usedLast = chromiumPageFromSessionFile(session, {}).page.value_or(ShownPage{}).url;
            return usedLast == second;
        },
        kWindowWait))
        << usedLast.toStdString();
}
