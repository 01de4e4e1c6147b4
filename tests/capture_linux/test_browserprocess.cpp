#include "capture/linux/browserprocess.h"
#include "capture/linux/browserfamily.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using namespace lantrove;

TEST(BrowserFamily, IsToldByWindowClassAndByProgramFile)
{
    using F = std::optional<BrowserFamily>;
    const std::pair<const char *, F> classes[] = {
        {"chromium", BrowserFamily::chromium},      {"Chromium", BrowserFamily::chromium},
        {"chromium (/home/moi/profil)", BrowserFamily::chromium},
        {"Google-chrome", BrowserFamily::chromium}, {"Microsoft-edge", BrowserFamily::chromium},
        {"Brave-browser", BrowserFamily::chromium}, {"Vivaldi-stable", BrowserFamily::chromium},
        {"firefox-esr", BrowserFamily::firefox},    {"firefox", BrowserFamily::firefox},
        {"Navigator", std::nullopt},                {"Lantrove", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[name, family] : classes)
        EXPECT_EQ(browserFamilyOfClass(QString::fromLatin1(name)), family) << name;

    const std::pair<const char *, F> programs[] = {
        {"chromium", BrowserFamily::chromium}, {"chrome", BrowserFamily::chromium},
        {"msedge", BrowserFamily::chromium},   {"brave", BrowserFamily::chromium},
        {"vivaldi-bin", BrowserFamily::chromium}, {"firefox-esr", BrowserFamily::firefox},
        {"firefox", BrowserFamily::firefox},   {"chromedriver", std::nullopt},
        {"bash", std::nullopt},
    };
    for (const auto &[name, family] : programs)
        EXPECT_EQ(browserFamilyOfProgram(QString::fromLatin1(name)), family) << name;
}

namespace {

QByteArray environment(std::initializer_list<const char *> entries)
{
    QByteArray bytes;
    for (const char *entry : entries)
        bytes.append(entry).append('\0');
    return bytes;
}

const QByteArray kOurs = environment({"HOME=/home/moi", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0",
                                  "XDG_SESSION_ID=2", "XDG_RUNTIME_DIR=/run/user/1000"});

} // namespace

// A browser counts when it shows its windows where the user sees ours.
TEST(BrowserProcess, OnlyTheUsersOwnDesktopCounts)
{
    const DesktopSession own = sessionOfEnvironment(kOurs);
    const std::pair<QByteArray, bool> cases[] = {
        {kOurs, true},
        // Native Wayland, the socket named by its full path.
        {environment({"WAYLAND_DISPLAY=/run/user/1000/wayland-0", "XDG_RUNTIME_DIR=/run/user/1000"}), true},
        // Under XWayland, started by the service manager: no session id.
        {environment({"DISPLAY=:0.0", "XDG_RUNTIME_DIR=/run/user/1000"}), true},
        {environment({"DISPLAY=unix:0"}), true},
        // A second login of the same user, on another compositor and X server.
        {environment({"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:1", "XDG_SESSION_ID=5",
                  "XDG_RUNTIME_DIR=/run/user/1000"}), false},
        {environment({"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:0", "XDG_RUNTIME_DIR=/run/user/1000"}), false},
        // The same names in another login's session or runtime folder.
        {environment({"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "XDG_SESSION_ID=7"}), false},
        {environment({"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=/run/user/1001"}), false},
        // A remote desktop or a forwarded X, a test's Xvfb.
        {environment({"DISPLAY=localhost:10.0"}), false},
        {environment({"DISPLAY=:99"}), false},
        // A headless browser that a tool started, or an environment not read.
        {environment({"HOME=/home/moi", "XDG_RUNTIME_DIR=/run/user/1000"}), false},
        {QByteArray(), false},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(sameDesktop(sessionOfEnvironment(bytes), own), expected) << QByteArray(bytes).replace('\0', ' ').constData();

    // Without a Wayland display of its own the program sees only its X server.
    const DesktopSession x11Only = sessionOfEnvironment(environment({"DISPLAY=:0"}));
    EXPECT_TRUE(sameDesktop(sessionOfEnvironment(environment({"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"})), x11Only));
    EXPECT_FALSE(sameDesktop(sessionOfEnvironment(environment({"WAYLAND_DISPLAY=wayland-0"})), x11Only));
}

// Without windows to look at, the main process of the browser started last
// on the user's desktop.
TEST(BrowserProcess, TheNewestMainBrowserProcessOfTheDesktopIsTaken)
{
    QTemporaryDir proc;
    struct Process {
        int pid;
        const char *program;
        QByteArray commandLine;
        int start;
        QByteArray environment;
    };
    const QByteArray otherLogin =
        environment({"WAYLAND_DISPLAY=wayland-1", "XDG_SESSION_ID=5", "XDG_RUNTIME_DIR=/run/user/1000"});
    const Process processes[] = {
        {10, "/usr/lib/chromium/chromium", QByteArray("chromium\0", 9), 500, kOurs},
        {11, "/usr/lib/chromium/chromium", QByteArray("chromium\0--type=renderer\0", 25), 900, kOurs},
        {12, "/usr/lib/firefox-esr/firefox-esr", QByteArray("firefox-esr\0", 12), 700, kOurs},
        {13, "/usr/lib/firefox-esr/firefox-esr",
         QByteArray("firefox-esr\0-contentproc\0", 25), 950, kOurs},
        {14, "/usr/bin/bash", QByteArray("bash\0", 5), 990, kOurs},
        {15, "/usr/lib/chromium/chromium", QByteArray("chromium\0", 9), 980, otherLogin},
        {16, "/usr/lib/chromium/chromium", QByteArray("chromium\0--headless\0", 20), 985, {}},
    };
    for (const Process &p : processes) {
        const QString folder = proc.filePath(QString::number(p.pid));
        QDir().mkpath(folder);
        QFile::link(QString::fromLatin1(p.program), folder + QStringLiteral("/exe"));
        const std::pair<const char *, QByteArray> files[] = {
            {"/cmdline", p.commandLine},
            // The program name may hold blanks and parentheses.
            {"/stat", QStringLiteral("%1 (Web (Content)) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 %2 19 20\n")
                          .arg(p.pid)
                          .arg(p.start)
                          .toLatin1()},
            {"/environ", p.environment},
        };
        for (const auto &[name, bytes] : files) {
            QFile file(folder + QLatin1StringView(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }
    const auto pids = [&](std::optional<BrowserFamily> family, std::vector<qint64> leftOut, const QByteArray &own) {
        std::vector<qint64> found;
        for (const BrowserWindow &process : ownBrowserProcesses(family, leftOut, proc.path(), sessionOfEnvironment(own))) {
            EXPECT_TRUE(process.title.isEmpty());
            found.push_back(process.pid);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(pids(std::nullopt, {}, kOurs), (std::vector<qint64>{10, 12}));
    // Seen from the other login, its own browser is the one.
    EXPECT_EQ(pids(std::nullopt, {}, otherLogin), (std::vector<qint64>{15}));
    // The native windows of one family: the processes whose windows are on
    // the X server are left out.
    EXPECT_EQ(pids(BrowserFamily::chromium, {}, kOurs), (std::vector<qint64>{10}));
    EXPECT_EQ(pids(BrowserFamily::firefox, {12}, kOurs), (std::vector<qint64>{}));

    // The process that a compositor names for a window is taken as it is
    // only when it is a main process of that family on the user's desktop.
    const std::pair<int, BrowserFamily> named[] = {
        {10, BrowserFamily::chromium}, {11, BrowserFamily::chromium}, {12, BrowserFamily::chromium},
        {14, BrowserFamily::firefox},  {15, BrowserFamily::chromium}, {16, BrowserFamily::chromium},
        {99, BrowserFamily::chromium}, {0, BrowserFamily::chromium},
    };
    for (const auto &[pid, family] : named) {
        const std::optional<BrowserWindow> process = browserProcessOf(pid, family, proc.path(), sessionOfEnvironment(kOurs));
        EXPECT_EQ(process ? process->pid : -1, pid == 10 ? 10 : -1) << pid;
    }
    EXPECT_EQ(browserProcessOf(12, BrowserFamily::firefox, proc.path(), sessionOfEnvironment(kOurs))->pid, 12);

    QTemporaryDir empty;
    EXPECT_TRUE(ownBrowserProcesses(std::nullopt, {}, empty.path()).empty());
}

// Chromium writes its process titles over its environment: its launcher's
// tells the session, up its parents; the compositor itself (a dash that
// started it) is the desktop, though its own environment names no display.
TEST(BrowserProcess, AWipedEnvironmentIsToldByTheParents)
{
    QTemporaryDir proc;
    const QByteArray otherLogin = environment({"WAYLAND_DISPLAY=wayland-1", "XDG_SESSION_ID=5"});
    const QByteArray wiped(300, '\0');
    struct Process {
        int pid;
        int parent;
        QByteArray environment;
    };
    const Process processes[] = {
        {20, 1, kOurs},     {21, 20, wiped},      {22, 21, wiped},   // ours, two levels up
        {30, 1, otherLogin}, {31, 30, wiped},                         // another login's
        {40, 1, wiped},      {41, 40, wiped},                         // no one says
        {50, 1, kOurs},      {51, 50, wiped}, {52, 51, wiped}, {53, 52, wiped}, {54, 53, wiped},
        {60, 1, environment({"HOME=/home/moi"})}, {61, 60, wiped},   // the compositor, and its child
        {70, 1, environment({"HOME=/home/moi"})}, {71, 70, wiped},   // another program without a display
    };
    for (const Process &p : processes) {
        const QString folder = proc.filePath(QString::number(p.pid));
        QDir().mkpath(folder);
        QFile stat(folder + QStringLiteral("/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QStringLiteral("%1 (chromium) S %2 3 4\n").arg(p.pid).arg(p.parent).toLatin1());
        QFile environ(folder + QStringLiteral("/environ"));
        ASSERT_TRUE(environ.open(QIODevice::WriteOnly));
        environ.write(p.environment);
    }
    DesktopSession own = sessionOfEnvironment(kOurs);
    own.compositorPid = 60;
    const std::pair<int, bool> cases[] = {{20, true}, {22, true}, {31, false}, {41, false},
                                          {54, true}, {61, true}, {71, false}};
    for (const auto &[pid, expected] : cases)
        EXPECT_EQ(onDesktop(pid, own, proc.path()), expected) << pid;
}

// Two real processes named as a browser, each started on its own display:
// the one of the user's display alone is the user's.
TEST(BrowserProcess, ARealProcessOfAnotherDisplayIsNotRead)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("firefox-esr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // Displays that no one else on this machine uses.
    const QString ours = QStringLiteral(":%1").arg(4000 + ::getpid() % 1000);
    const QString theirs = QStringLiteral(":%1").arg(5000 + ::getpid() % 1000);
    auto startOn = [&](QProcess &process, const QString &display) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
        process.start(program, {QStringLiteral("60")});
        ASSERT_TRUE(process.waitForStarted());
    };
    QProcess mine, other;
    startOn(mine, ours);
    startOn(other, theirs);

    const DesktopSession own = sessionOfEnvironment(environment({qPrintable(QStringLiteral("DISPLAY=") + ours)}));
    const std::vector<BrowserWindow> found = ownBrowserProcesses(std::nullopt, {}, QStringLiteral("/proc"), own);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().pid, mine.processId());
    EXPECT_TRUE(onDesktop(mine.processId(), own));
    EXPECT_FALSE(onDesktop(other.processId(), own));
    mine.kill();
    other.kill();
    mine.waitForFinished();
    other.waitForFinished();
}
