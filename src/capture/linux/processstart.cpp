#include "capture/linux/processstart.h"

#include "capture/linux/processfiles.h"

#include <QList>

#include <unistd.h>

namespace lantrove {

namespace {

qint64 bootTime(const QByteArray &stat)
{
    for (const QByteArray &line : stat.split('\n')) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
            return ok ? seconds : -1;
        }
    }
    return -1;
}

} // namespace

qint64 processStartTicks(const QByteArray &stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    bool ok = false;
    const qint64 ticks = fields.size() > 19 ? fields[19].toLongLong(&ok) : -1;
    return ok ? ticks : -1;
}

QDateTime processStartTime(qint64 pid, const QString &procRoot)
{
    if (pid <= 0)
        return {};
    const qint64 ticks = processStartTicks(readProcessFile(QStringLiteral("%1/%2/stat").arg(procRoot).arg(pid)));
    const qint64 boot = bootTime(readProcessFile(procRoot + QStringLiteral("/stat")));
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks < 0 || boot < 0 || perSecond <= 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(boot * 1000 + ticks * 1000 / perSecond, Qt::UTC);
}

} // namespace lantrove
