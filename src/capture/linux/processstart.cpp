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

namespace {

// Field `field` of a stat line, counted from 3, the one after the name.
qint64 statField(const QByteArray &stat, qsizetype field)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    bool ok = false;
    const qint64 value = fields.size() > field - 3 ? fields[field - 3].toLongLong(&ok) : -1;
    return ok ? value : -1;
}

} // namespace

qint64 processStartTicks(const QByteArray &stat)
{
    return statField(stat, 22);
}

qint64 processParent(const QByteArray &stat)
{
    return statField(stat, 4);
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
