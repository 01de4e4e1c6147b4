#include "capture/linux/chromiumprofile.h"
#include "capture/linux/processcommandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;

namespace {

// A /proc of the test's own, and the files its processes point at.
class FakeProc {
public:
    QString root() const { return work_.filePath(QStringLiteral("proc")); }
    QString path(const QString &relative) const { return work_.filePath(relative); }

    // A file under the work folder, made with its folders.
    QString file(const QString &relative)
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile made(full);
        // The file stays empty: the tests compare which path a lookup returns, not what the file
        // holds.
        made.open(QIODevice::WriteOnly);
        return full;
    }
    // Call this before holds() for the same pid: it makes the fd folder, and no link can be made
    // in a folder that is not there. An empty exe or cwd leaves that link out.
    void process(qint64 pid, const QByteArray &commandLine, const QByteArray &environment = {},
                 const QString &exe = {}, const QString &cwd = {})
    {
        const QString folder = root() + QStringLiteral("/%1").arg(pid);
        QDir().mkpath(folder + QStringLiteral("/fd"));
        write(folder + QStringLiteral("/cmdline"), commandLine);
        write(folder + QStringLiteral("/environ"), environment);
        if (!exe.isEmpty())
            QFile::link(exe, folder + QStringLiteral("/exe"));
        if (!cwd.isEmpty())
            QFile::link(cwd, folder + QStringLiteral("/cwd"));
    }
    void holds(qint64 pid, int fd, const QString &target)
    {
        // The target is only the link's text and need not exist, so "socket:[4711]" can stand here
        // as in the real /proc.
        QFile::link(target, root() + QStringLiteral("/%1/fd/%2").arg(pid).arg(fd));
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir work_;
};

// A zero ends each item, the last one too, as in the kernel's cmdline and environ: {"a", "b"}
// gives a, 0, b, 0.
QByteArray nul(const QStringList &items)
{
    QByteArray bytes;
    for (const QString &item : items)
        bytes += item.toUtf8() + '\0';
    return bytes;
}

} // namespace

// An open session file wins over a newer one that is not open. The other descriptors are near
// misses: a profile file that is no session, a Tabs_ file in the right folder, a Session_ file in
// the wrong folder, and a socket.
TEST(ChromiumProfile, TheSessionFileTheProcessHoldsOpen)
{
    FakeProc proc;
    const QString profile = QStringLiteral("data/Default/");
    const QString session = proc.file(profile + QStringLiteral("Sessions/Session_13441868406436322"));
    proc.file(profile + QStringLiteral("Sessions/Session_13441868999999999")); // newer, not held
    proc.process(4242, nul({"/usr/lib/chromium/chromium", "--user-data-dir=" + proc.path("data")}));
    proc.holds(4242, 3, proc.file(profile + QStringLiteral("History")));
    proc.holds(4242, 113, proc.file(profile + QStringLiteral("Sessions/Tabs_13441868519954307")));
    proc.holds(4242, 115, proc.file(profile + QStringLiteral("Sessions_Encrypted/Session_13441868406436515")));
    proc.holds(4242, 143, session);
    proc.holds(4242, 144, QStringLiteral("socket:[4711]"));
    EXPECT_EQ(chromiumSessionFileOfProcess(4242, proc.root()), session);
}

// Two profiles in one browser: each profile's file, so that the window shown
// is looked for in both; and the file of its pages opened as applications.
TEST(ChromiumProfile, EachProfilesSessionFileTheProcessHoldsOpen)
{
    FakeProc proc;
    const QString first = proc.file(QStringLiteral("data/Default/Sessions/Session_13441868406436322"));
    const QString second = proc.file(QStringLiteral("data/Profile 1/Sessions/Session_13441868406439999"));
    const QString apps = proc.file(QStringLiteral("data/Profile 1/Sessions/Apps_13441868406449999"));
    proc.file(QStringLiteral("data/Profile 2/Sessions/Session_13441868999999999")); // not running
    proc.process(4242, nul({"/usr/lib/chromium/chromium", "--user-data-dir=" + proc.path("data")}));
    proc.holds(4242, 143, first);
    proc.holds(4242, 150, second);
    proc.holds(4242, 151, apps);
    EXPECT_EQ(chromiumSessionFilesOfProcess(4242, proc.root()), (QStringList{first, apps, second}));
    EXPECT_EQ(chromiumSessionFileOfProcess(4242, proc.root()), second);
}

// No process in the table of cases holds a file open, so the profile must come from its switches,
// program and environment.
TEST(ChromiumProfile, ElseTheNewestSessionFileOfItsProfile)
{
    FakeProc proc;
    const QString sessions = QStringLiteral("config/chromium/Default/Sessions/");
    proc.file(sessions + QStringLiteral("Session_13441868406436322"));
    const QString newest = proc.file(sessions + QStringLiteral("Session_13441868999999999"));
    proc.file(sessions + QStringLiteral("Session_2.bak"));
    // This number is higher than that of the newest session, so the lookup fails the test if it
    // ignores the Tabs_ prefix.
    proc.file(sessions + QStringLiteral("Tabs_13441869999999999"));
    const QString other = QStringLiteral("My Data/Profile 2/Sessions/Session_13441870000000000");
    const QString otherSession = proc.file(other);
    const QString chromeSession = proc.file(QStringLiteral("config/google-chrome/Profile 1/Sessions/Session_5"));
    // HOME leads nowhere, so the brand folders can be found only through XDG_CONFIG_HOME.
    const QByteArray environment = nul({"HOME=/nonexistent", "XDG_CONFIG_HOME=" + proc.path("config")});

    struct Case {
        const char *what;
        QByteArray commandLine;
        QString exe;
        QString expected;
    };
    // In the joined command line no zero marks where a value ends, yet "My Data" and "Profile 2"
    // must come out whole, each running up to the next switch. The last case expects nothing: a
    // named profile without sessions does not fall back to Default.
    const Case cases[] = {
        {"the brand's folder, profile Default", nul({"/usr/lib/chromium/chromium", "file:///a.html"}),
         "/usr/lib/chromium/chromium", newest},
        {"a user data folder relative to the working folder, its profile named",
         nul({"chromium", "--user-data-dir=My Data", "--profile-directory=Profile 2"}), {}, otherSession},
        {"the command line joined by spaces, with spaces in the names",
         "/usr/lib/chromium/chromium --enable-gpu-rasterization --user-data-dir=My Data "
         "--profile-directory=Profile 2 --no-first-run",
         {}, otherSession},
        {"another brand, by its program", nul({"/opt/google/chrome/chrome", "--profile-directory=Profile 1"}),
         "/opt/google/chrome/chrome", chromeSession},
        {"a program of no known brand", nul({"/usr/bin/sleep", "30"}), "/usr/bin/sleep", {}},
        {"a profile without sessions", nul({"chromium", "--profile-directory=Profile 9"}), {}, {}},
    };
    qint64 pid = 100;
    for (const Case &c : cases) {
        // Each case takes a new pid, from 101 on, because QFile::link does not replace a link and
        // a reused pid would keep the exe of the case before. The working folder is the work
        // folder itself, where the relative "My Data" lies.
        proc.process(++pid, c.commandLine, environment, c.exe, proc.path({}));
        EXPECT_EQ(chromiumSessionFileOfProcess(pid, proc.root()), c.expected) << c.what;
    }

    // A profile it holds files of, its session newer than Default's.
    const QString held = proc.file(QStringLiteral("config/chromium/Profile 3/Sessions/Session_13441880000000000"));
    // No switch names Profile 3 and its session file is not open; the open Cookies file alone
    // points to that profile.
    proc.process(++pid, nul({"/usr/lib/chromium/chromium"}), environment);
    proc.holds(pid, 7, proc.file(QStringLiteral("config/chromium/Profile 3/Cookies")));
    EXPECT_EQ(chromiumSessionFileOfProcess(pid, proc.root()), held);

    // A pid without a folder in /proc and the pid 0 both give an empty path.
    EXPECT_EQ(chromiumSessionFileOfProcess(999999, proc.root()), QString());
    EXPECT_EQ(chromiumSessionFileOfProcess(0, proc.root()), QString());
}

TEST(ChromiumProfile, BrandFoldersAndArguments)
{
    struct Case {
        QString program;
        QStringList environment;
        QString folder;
    };
    const QStringList home{"HOME=/home/ana"};
    // CHROME_CONFIG_HOME goes before XDG_CONFIG_HOME, and that before .config under HOME. A
    // relative XDG_CONFIG_HOME is passed over, and with no variable at all there is no folder. The
    // beta and dev channels show only in the program's folder, as in chrome-beta/chrome, so the
    // file name alone cannot settle the brand.
    const Case cases[] = {
        {"/usr/lib/chromium/chromium", home, "/home/ana/.config/chromium"},
        {"/usr/lib/chromium-browser/chromium-browser", home, "/home/ana/.config/chromium"},
        {"/opt/google/chrome/chrome", home, "/home/ana/.config/google-chrome"},
        {"/opt/google/chrome-beta/chrome", home, "/home/ana/.config/google-chrome-beta"},
        {"/opt/microsoft/msedge/msedge", home, "/home/ana/.config/microsoft-edge"},
        {"/opt/microsoft/msedge-dev/msedge", home, "/home/ana/.config/microsoft-edge-dev"},
        {"/opt/brave.com/brave/brave", home, "/home/ana/.config/BraveSoftware/Brave-Browser"},
        {"/opt/vivaldi/vivaldi-bin", home, "/home/ana/.config/vivaldi"},
        {"/usr/lib/chromium/chromium", {"HOME=/home/ana", "XDG_CONFIG_HOME=/x"}, "/x/chromium"},
        {"/usr/lib/chromium/chromium", {"XDG_CONFIG_HOME=/x", "CHROME_CONFIG_HOME=/c"}, "/c/chromium"},
        {"/usr/lib/chromium/chromium", {"HOME=/home/ana", "XDG_CONFIG_HOME=relative"},
         "/home/ana/.config/chromium"},
        {"/usr/lib/chromium/chromium", {}, {}},
        {"/usr/bin/firefox-esr", home, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(defaultUserDataFolder(c.program, c.environment), c.folder) << c.program.toStdString();

    // The length is given because a plain literal would end at its first zero: 8 + 7 + 1
    // characters and three zeros make 19. Where zeros separate the arguments, the space in "--a=b
    // c" stays.
    EXPECT_EQ(processArguments(QByteArray("chromium\0--a=b c\0x\0", 19)), (QStringList{"chromium", "--a=b c", "x"}));
    // Without zeros the spaces separate, and two in a row give no empty argument.
    EXPECT_EQ(processArguments("/usr/lib/chromium/chromium --type=renderer  --lang=fr"),
              (QStringList{"/usr/lib/chromium/chromium", "--type=renderer", "--lang=fr"}));
    EXPECT_EQ(processArguments({}), QStringList());
}
