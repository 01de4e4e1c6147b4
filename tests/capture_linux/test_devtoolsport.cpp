/*
 * Checks how the debugging ports of a browser process are found. Hints come from its switches and
 * from the DevToolsActivePort file in its user data folder; the ports it really listens on come
 * from matching its socket descriptors with the kernel's TCP tables. The combined lookup keeps
 * only ports of the second kind and puts hinted ones first. Most of this runs on a made-up /proc,
 * and the last test on the real one.
 */
#include "capture/linux/devtoolsport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// The bytes of a literal, its zeros included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the zero the compiler adds, so N - 1 drops that one and keeps those written in the
    // literal.
    return QByteArray(text, N - 1);
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this one: the
// caller goes on. An existing file is overwritten, which lets a test change a command line midway.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A /proc of the test's own: process 42 holds sockets 1001 to 1003.
struct FakeProc {
    FakeProc()
    {
        const QString fd = root.filePath(QStringLiteral("42/fd"));
        QDir().mkpath(fd);
        int n = 0;
        for (const char *target : {"socket:[1001]", "socket:[1002]", "socket:[1003]", "/dev/null",
                                   "pipe:[1004]"})
            QFile::link(QString::fromLatin1(target), fd + QStringLiteral("/%1").arg(n++));
        const QByteArray heading = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                                   "retrnsmt   uid  timeout inode\n";
        writeFile(root.filePath(QStringLiteral("42/net/tcp")),
                  heading +
                      // 127.0.0.1:9333, listening, ours
                      "   0: 0100007F:2475 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1001 1 0 100 0 0 10 0\n"
                      // 127.0.0.1:9222, listening, another process's
                      "   1: 0100007F:2406 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 2001 1 0 100 0 0 10 0\n"
                      // 192.168.1.5:8080, listening, ours but not on the loopback
                      "   2: 0501A8C0:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1002 1 0 100 0 0 10 0\n"
                      // 127.0.0.1:40000, connected, ours: not listening
                      "   3: 0100007F:9C40 0100007F:2475 01 00000000:00000000 00:00000000 00000000  1000        0 1003 1 0 100 0 0 10 0\n"
                      "   garbage line\n");
        // An IPv6 address is four 32-bit words, each with its bytes reversed, so the final
        // 01000000 is the 1 of ::1.
        writeFile(root.filePath(QStringLiteral("42/net/tcp6")),
                  heading +
                      // [::1]:9444, listening, ours
                      "   0: 00000000000000000000000001000000:24E4 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1003 1 0 100 0 0 10 0\n");
    }
    QTemporaryDir root;
};

} // namespace

TEST(DevToolsPort, HintsComeFromTheSwitchesAndTheProfile)
{
    QTemporaryDir work;
    writeFile(work.filePath(QStringLiteral("chosen/DevToolsActivePort")), "45678\n/devtools/browser/0a1b2c\n");
    const QString chosen = work.filePath(QStringLiteral("chosen"));
    struct Case {
        QStringList arguments;
        std::vector<quint16> hints;
    };
    // The last of repeated switches wins, and a switch's port goes before the file's. Port 0 lets
    // the browser choose, so only the file's 45678 is left. A relative data folder is resolved
    // against the folder passed in. 99999 does not fit 16 bits, and after "--" nothing is a
    // switch.
    const Case cases[] = {
        {{"chromium", "--remote-debugging-port=9333"}, {9333}},
        {{"chromium", "-remote-debugging-port=9334"}, {9334}},
        {{"chromium", "--remote-debugging-port=1", "--remote-debugging-port=9335"}, {9335}},
        {{"chromium", "--remote-debugging-port=0", "--user-data-dir=" + chosen}, {45678}},
        {{"chromium", "--remote-debugging-port=9336", "--user-data-dir=chosen"}, {9336, 45678}},
        {{"chromium", "--remote-debugging-port=99999"}, {}},
        {{"chromium", "--remote-debugging-port=abc"}, {}},
        {{"chromium", "--remote-debugging-portal=9336"}, {}},
        {{"chromium", "--", "--remote-debugging-port=9337"}, {}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(devToolsPortHints(c.arguments, work.path()), c.hints) << c.arguments.join(u' ').toStdString();
}

TEST(DevToolsPort, OnlyPortsTheProcessItselfListensOnCount)
{
    FakeProc proc;
    EXPECT_EQ(loopbackPortsOfProcess(42, proc.root.path()), (std::vector<quint16>{9333, 9444}));
    // The hinted port comes first; a hint that another process owns is dropped.
    writeFile(proc.root.filePath(QStringLiteral("42/cmdline")),
              bytes("chromium --remote-debugging-port=9444 --remote-debugging-port=9222\0"));
    // The later switch wins, so the only hint is 9222, whose inode 2001 the process does not hold.
    // The overridden 9444 gets no precedence and the order stays as found.
    EXPECT_EQ(devToolsPortsOfProcess(42, proc.root.path()), (std::vector<quint16>{9333, 9444}));
    writeFile(proc.root.filePath(QStringLiteral("42/cmdline")),
              bytes("chromium\0--remote-debugging-port=9444\0"));
    // Now 9444 is the hint and moves ahead; 9333 still follows, and no port appears twice.
    EXPECT_EQ(devToolsPortsOfProcess(42, proc.root.path()), (std::vector<quint16>{9444, 9333}));
    EXPECT_EQ(devToolsPortsOfProcess(43, proc.root.path()), std::vector<quint16>{});
    EXPECT_EQ(devToolsPortsOfProcess(0, proc.root.path()), std::vector<quint16>{});
}

TEST(DevToolsPort, AProcessListeningOnTheLoopbackIsSeenThroughTheRealProc)
{
    // No port is given to listen(), so the system picks free ones and the test reads them back
    // from serverPort().
    QTcpServer mine;
    ASSERT_TRUE(mine.listen(QHostAddress::LocalHost));
    QTcpServer mineToo;
    ASSERT_TRUE(mineToo.listen(QHostAddress::LocalHostIPv6));
    const std::vector<quint16> ports = loopbackPortsOfProcess(QCoreApplication::applicationPid());
    // Looked up rather than compared as a whole list, since the test process may listen on other
    // ports too.
    EXPECT_NE(std::find(ports.begin(), ports.end(), mine.serverPort()), ports.end());
    EXPECT_NE(std::find(ports.begin(), ports.end(), mineToo.serverPort()), ports.end());

    // Another process does not own our ports.
    QProcess other;
    other.start(QStringLiteral("/bin/sh"), {"-c", "echo up; sleep 30; :"});
    // The output shows that the shell is running. Before that, the child could still be a copy of
    // the test with the test's own descriptors.
    ASSERT_TRUE(other.waitForReadyRead(10000));
    // The kernel's table covers the whole network namespace, so our ports are listed under this
    // pid as well; only the descriptor links tell the owners apart.
    const std::vector<quint16> theirs = loopbackPortsOfProcess(other.processId());
    EXPECT_EQ(std::find(theirs.begin(), theirs.end(), mine.serverPort()), theirs.end());
    other.kill();
    other.waitForFinished();
}
