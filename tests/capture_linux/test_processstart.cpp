#include "capture/linux/processstart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/qtprint.h"

using namespace lantrove;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ProcessStart, BootTimeAndTheProcesssTicksSinceBoot)
{
    QTemporaryDir proc;
    const qint64 ticks = ::sysconf(_SC_CLK_TCK);
    write(proc.filePath("stat"), "cpu  1 2 3\nintr 4\nbtime 1797400000\nprocesses 9\n");
    // A program name with blanks and a parenthesis of its own; field 22 is
    // the start, 5 s after boot.
    write(proc.filePath("77/stat"), "77 (Web (Content) x) S 1 77 77 0 -1 4194560 1 0 0 0 0 0 0 0 20 0 1 0 " +
                                        QByteArray::number(5 * ticks) + " 100 10 0\n");
    write(proc.filePath("78/stat"), "78 (cut) S 1");
    EXPECT_EQ(processStartTime(77, proc.path()), QDateTime::fromSecsSinceEpoch(1797400005, Qt::UTC));
    EXPECT_FALSE(processStartTime(78, proc.path()).isValid());
    EXPECT_FALSE(processStartTime(79, proc.path()).isValid());

    // This very process started before now.
    const QDateTime self = processStartTime(::getpid());
    ASSERT_TRUE(self.isValid());
    EXPECT_LE(self, QDateTime::currentDateTimeUtc().addSecs(1));
}
