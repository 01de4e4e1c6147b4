#include "capture/linux/devtoolsport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lantrove;

TEST(DevToolsPort, ComesFromTheSwitchesThenTheProfileThenTheDefault)
{
    // A profile where the browser wrote the port it chose, and one without.
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("chosen")));
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("empty")));
    QFile active(work.filePath(QStringLiteral("chosen/DevToolsActivePort")));
    ASSERT_TRUE(active.open(QIODevice::WriteOnly));
    active.write("45678\n/devtools/browser/0a1b2c\n");
    active.close();
    const QString chosen = work.filePath(QStringLiteral("chosen"));

    struct Case {
        QStringList arguments;
        quint16 port;
    };
    const Case cases[] = {
        {{"/usr/lib/chromium/chromium", "--remote-debugging-port=9333"}, 9333},
        {{"chromium", "-remote-debugging-port=9334"}, 9334},
        {{"chromium", "--remote-debugging-port=1", "--remote-debugging-port=9335"}, 9335},
        {{"chromium", "--remote-debugging-port=0", "--user-data-dir=" + chosen}, 45678},
        {{"chromium", "--user-data-dir=" + chosen}, 45678},
        {{"chromium", "--remote-debugging-port=0", "--user-data-dir=chosen"}, 45678},
        {{"chromium", "--remote-debugging-port=0",
          "--user-data-dir=" + work.filePath(QStringLiteral("empty"))}, 9222},
        {{"chromium", "--remote-debugging-port=99999"}, 9222},
        {{"chromium", "--remote-debugging-port=abc"}, 9222},
        {{"chromium", "--remote-debugging-portal=9336"}, 9222},
        {{"chromium", "--", "--remote-debugging-port=9337"}, 9222},
        {{"chromium", "http://a.example/"}, 9222},
        {{}, 9222},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(devToolsPortFromArguments(c.arguments, work.path()), c.port)
            << c.arguments.join(u' ').toStdString();
    }
}

TEST(DevToolsPort, IsReadFromARunningProcessAndItsWorkingFolder)
{
    QTemporaryDir work;
    ASSERT_TRUE(QDir(work.path()).mkpath(QStringLiteral("profile")));
    QFile active(work.filePath(QStringLiteral("profile/DevToolsActivePort")));
    ASSERT_TRUE(active.open(QIODevice::WriteOnly));
    active.write("45679\n");
    active.close();

    // A shell that waits (the "; :" keeps it from handing over to sleep),
    // holding the switches in its own command line, started in that folder.
    // Its first word tells that it runs: before that, its command line may
    // still be the one being replaced.
    QProcess holder;
    holder.setWorkingDirectory(work.path());
    holder.start(QStringLiteral("/bin/sh"), {"-c", "echo up; sleep 30; :", "sh",
                                             "--remote-debugging-port=0", "--user-data-dir=profile"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_EQ(devToolsPortOfProcess(holder.processId()), 45679);
    holder.kill();
    holder.waitForFinished();

    EXPECT_EQ(devToolsPortOfProcess(QCoreApplication::applicationPid()), 9222);
    EXPECT_EQ(devToolsPortOfProcess(0), 9222);
}
