#pragma once

#include <QDateTime>
#include <QString>

namespace lantrove {

// When a process started, to the second: its start in clock ticks since boot
// (/proc/PID/stat) after the boot time (/proc/stat). Invalid when either
// cannot be read. procRoot stands for /proc in tests.
QDateTime processStartTime(qint64 pid, const QString &procRoot = QStringLiteral("/proc"));

} // namespace lantrove
