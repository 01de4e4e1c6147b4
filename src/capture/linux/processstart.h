#pragma once

#include <QDateTime>
#include <QString>

namespace lantrove {

// A process's start in clock ticks since boot: field 22 of its stat line,
// counted after the program name, which is in parentheses and may hold
// blanks. -1 when the line cannot tell.
qint64 processStartTicks(const QByteArray &stat);

// A process's parent: field 4 of its stat line. -1 when the line cannot tell.
qint64 processParent(const QByteArray &stat);

// When a process started, to the second: its start in clock ticks since boot
// (/proc/PID/stat) after the boot time (/proc/stat). Invalid when either
// cannot be read. procRoot stands for /proc in tests.
QDateTime processStartTime(qint64 pid, const QString &procRoot = QStringLiteral("/proc"));

} // namespace lantrove
