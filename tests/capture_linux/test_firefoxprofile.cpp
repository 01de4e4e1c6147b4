#include "capture/linux/firefoxprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;

namespace {

constexpr qint64 kPid = 4242;

// A home folder and a /proc of the test's own.
class FakeSystem {
public:
    QString home() const { return root_.filePath("home"); }
    QString proc() const { return root_.filePath("proc"); }
    QString at(const QString &path) const { return root_.filePath(path); }

    void write(const QString &path, const QByteArray &text) const
    {
        QDir().mkpath(QFileInfo(at(path)).absolutePath());
        QFile file(at(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void link(const QString &target, const QString &path) const
    {
        QDir().mkpath(QFileInfo(at(path)).absolutePath());
        EXPECT_TRUE(QFile::link(target, at(path))) << path.toStdString();
    }
    // A profile folder; with a lock link naming a process when pid is given.
    QString profile(const QString &path, qint64 pid = 0) const
    {
        QDir().mkpath(at(path));
        if (pid)
            link(QStringLiteral("192.168.1.20:+%1").arg(pid), path + "/lock");
        return at(path);
    }
    // The process's open files: its profile's lock file among others.
    void descriptors(qint64 pid, const QString &profileFolder) const
    {
        const QString fd = QStringLiteral("proc/%1/fd/").arg(pid);
        link("/dev/null", fd + "0");
        link("socket:[81234]", fd + "3");
        link("/memfd:mozilla-ipc (deleted)", fd + "4");
        link(profileFolder + "/places.sqlite", fd + "16");
        if (!profileFolder.isEmpty())
            link(profileFolder + "/.parentlock", fd + "17");
    }

private:
    QTemporaryDir root_;
};

const QByteArray kProfilesIni = R"([Profile1]
Name=autre
IsRelative=1
Path=aaaa.autre

[Profile0]
Name=default-esr
IsRelative=1
Path=bbbb.default-esr
Default=1

[General]
StartWithLastProfile=1
Version=2
)";

} // namespace

TEST(FirefoxProfile, TheLockFileTheProcessHoldsThenItsLockLinkThenTheDefault)
{
    const QString classic = "home/.mozilla/firefox/";
    const QString xdg = "home/.config/mozilla/firefox/";
    struct Case {
        const char *what;
        std::function<QString(const FakeSystem &)> make; // the expected profile
        qint64 pid = kPid;
    };
    const Case cases[] = {
        {"the lock file held open, wherever the profile is",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.profile(classic + "bbbb.default-esr");
             const QString own = s.profile("work/-profile folder");
             s.descriptors(kPid, own);
             return own;
         }},
        {"the lock link naming the process, when its files cannot be seen",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.profile(classic + "bbbb.default-esr", 999);
             return s.profile(classic + "aaaa.autre", kPid);
         }},
        {"the lock link in the newer root",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.profile(classic + "bbbb.default-esr");
             s.write(xdg + "profiles.ini", "[Profile0]\nName=x\nIsRelative=1\nPath=cccc.x\n");
             return s.profile(xdg + "cccc.x", kPid);
         }},
        {"a process without a lock file open: the lock link",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.descriptors(kPid, "");
             return s.profile(classic + "aaaa.autre", kPid);
         }},
        {"the installation's default over the one marked default",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.write(classic + "installs.ini", "[46F2D7E9CB5E8D5B]\nDefault=aaaa.autre\nLocked=1\n");
             s.profile(classic + "bbbb.default-esr");
             return s.profile(classic + "aaaa.autre");
         }},
        {"the installation's default in profiles.ini",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini",
                     kProfilesIni + "\n[Install46F2D7E9CB5E8D5B]\nDefault=aaaa.autre\nLocked=1\n");
             s.profile(classic + "bbbb.default-esr");
             return s.profile(classic + "aaaa.autre");
         }},
        {"the one marked default",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.profile(classic + "aaaa.autre");
             return s.profile(classic + "bbbb.default-esr");
         }},
        {"a profile written with its whole path",
         [&](const FakeSystem &s) {
             const QString elsewhere = s.profile("elsewhere/profil");
             s.write(classic + "profiles.ini",
                     "[Profile0]\r\nName=p\r\nIsRelative=0\r\nPath=" + elsewhere.toUtf8() + "\r\nDefault=1\r\n");
             return elsewhere;
         }},
        {"a default that some Firefox has locked over an earlier one",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.write(classic + "installs.ini", "[46F2D7E9CB5E8D5B]\nDefault=bbbb.default-esr\n");
             s.profile(classic + "bbbb.default-esr");
             s.write(xdg + "installs.ini", "[46F2D7E9CB5E8D5B]\nDefault=dddd.default\n");
             return s.profile(xdg + "dddd.default", 31337);
         }},
        {"the Snap package's",
         [&](const FakeSystem &s) {
             const QString snap = "home/snap/firefox/common/.mozilla/firefox/";
             s.write(snap + "installs.ini", "[A1]\nDefault=eeee.default\n");
             return s.profile(snap + "eeee.default");
         }},
        {"the Flatpak package's",
         [&](const FakeSystem &s) {
             const QString flatpak = "home/.var/app/org.mozilla.firefox/.mozilla/firefox/";
             s.write(flatpak + "profiles.ini", "[Profile0]\nIsRelative=1\nPath=ffff.default\nDefault=1\n");
             return s.profile(flatpak + "ffff.default");
         }},
        {"no process: the default",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             s.profile(classic + "aaaa.autre", kPid);
             return s.profile(classic + "bbbb.default-esr");
         },
         0},
        {"a default whose folder is gone",
         [&](const FakeSystem &s) {
             s.write(classic + "profiles.ini", kProfilesIni);
             return QString();
         }},
        {"no Firefox profiles at all", [](const FakeSystem &) { return QString(); }},
    };
    for (const Case &c : cases) {
        FakeSystem system;
        const QString expected = c.make(system);
        EXPECT_EQ(firefoxProfileOfProcess(c.pid, system.proc(), system.home()), expected) << c.what;
    }
}

TEST(FirefoxProfile, IsTheOneARunningProcessHoldsLocked)
{
    QTemporaryDir work;
    QDir(work.path()).mkpath("profil");
    // A shell holding the lock file open, as Firefox does; its first word
    // tells that it holds it.
    QProcess holder;
    holder.setWorkingDirectory(work.path());
    holder.start("/bin/sh", {"-c", "exec 7>profil/.parentlock; echo up; sleep 30"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    QTemporaryDir home;
    EXPECT_EQ(firefoxProfileOfProcess(holder.processId(), "/proc", home.path()), work.filePath("profil"));
    holder.kill();
    holder.waitForFinished();

    EXPECT_EQ(firefoxProfileOfProcess(QCoreApplication::applicationPid(), "/proc", home.path()), QString());
}
