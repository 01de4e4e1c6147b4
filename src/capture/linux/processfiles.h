#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lantrove {

// What /proc tells of a running process, read the same way by every lookup.

// A small file of a process's /proc folder (cmdline, environ, stat), cut at
// maxBytes so that an odd one costs no more.
QByteArray readProcessFile(const QString &path, qint64 maxBytes = 1024 * 1024);

// Where a /proc link points (cwd, exe, fd/3), as the kernel writes it:
// "socket:[1234]" stays as it is. A file removed since it was opened, or a
// link that cannot be read, gives nothing.
QString processLink(const QString &path);

// The targets of the descriptors a process holds open, as processLink gives
// them; at most 65536 of them.
QStringList heldFiles(const QString &processFolder);

// The value of a variable in an environment as /proc gives it ("NAME=value"
// entries); empty when it is not set.
QString environmentValue(const QStringList &environment, const QString &name);

} // namespace lantrove
