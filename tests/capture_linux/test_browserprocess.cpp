#include "capture/linux/browserprocess.h"
#include "capture/linux/browserfamily.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// Without windows to look at, the main process of the browser started last.
TEST(BrowserProcess, TheNewestMainBrowserProcessIsTaken)
{
    QTemporaryDir proc;
    struct Process {
        int pid;
        const char *program;
        QByteArray commandLine;
        int start;
    };
    const Process processes[] = {
        {10, "/usr/lib/chromium/chromium", QByteArray("chromium\0", 9), 500},
        {11, "/usr/lib/chromium/chromium", QByteArray("chromium\0--type=renderer\0", 25), 900},
        {12, "/usr/lib/firefox-esr/firefox-esr", QByteArray("firefox-esr\0", 12), 700},
        {13, "/usr/lib/firefox-esr/firefox-esr",
         QByteArray("firefox-esr\0-contentproc\0", 25), 950},
        {14, "/usr/bin/bash", QByteArray("bash\0", 5), 990},
    };
    for (const Process &p : processes) {
        const QString folder = proc.filePath(QString::number(p.pid));
        QDir().mkpath(folder);
        QFile::link(QString::fromLatin1(p.program), folder + QStringLiteral("/exe"));
        QFile cmdline(folder + QStringLiteral("/cmdline"));
        ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
        cmdline.write(p.commandLine);
        QFile stat(folder + QStringLiteral("/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        // The program name may hold blanks and parentheses.
        stat.write(QStringLiteral("%1 (Web (Content)) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 %2 19 20\n")
                       .arg(p.pid)
                       .arg(p.start)
                       .toLatin1());
    }
    const std::optional<BrowserWindow> found = newestBrowserProcess(proc.path());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->pid, 12);
    EXPECT_EQ(found->family, BrowserFamily::firefox);
    EXPECT_TRUE(found->title.isEmpty());

    QTemporaryDir empty;
    EXPECT_FALSE(newestBrowserProcess(empty.path()).has_value());
}
