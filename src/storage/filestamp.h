#pragma once

#include "storage/contenthash.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

namespace lantrove {

// What a stored file was when the program read or wrote it: enough to tell
// at close, cheaply, that nobody touched it since (the file then only needs
// writing) from a file that changed and must be merged. The hash sees a
// change that kept the size and the time.
struct FileStamp {
    QByteArray linkTarget; // what the path's link held; empty: no link
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 hash = 0;

    bool operator==(const FileStamp &) const = default;
};

// The link text of a path that is a symbolic link; empty otherwise.
QByteArray linkTargetOf(const QString &path);

// The stamp of an opened file from its metadata, with the hash given.
FileStamp stampOf(const QString &path, QFile &opened, quint64 hash);

// Whether the file at path still is the one stamped: the same link (or
// none), the same file, size and time, then the same bytes. Any doubt
// (gone, unreadable, grown while read) counts as changed.
bool unchangedSince(const QString &path, const FileStamp &stamp);

// Whether the path may be written through a link it holds: only through the
// very link that was there when the file was read (linkRead, its text; empty
// when there was none), the user's own (a file kept elsewhere). A link planted or changed since leads somewhere the user
// never filed anything: the path itself is replaced instead.
bool mayWriteThroughLink(const QString &path, const QByteArray &linkRead);

} // namespace lantrove
