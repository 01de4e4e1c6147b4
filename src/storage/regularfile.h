#pragma once

#include <QString>

class QFile;

namespace lantrove {

// The largest stored file the program reads: far beyond any real list, small
// enough that reading it never exhausts memory.
inline constexpr qint64 kMaxStoredFileSize = qint64(256) * 1024 * 1024;

// Opens a stored file for reading, but only a regular file (a link to one is
// fine) of at most kMaxStoredFileSize bytes: a pipe, a device or a folder
// would block the read or never end it. False when it cannot be opened.
bool openRegularFileForReading(QFile &file, const QString &path);

// Opens an existing regular file for writing without creating it or
// changing it yet; false when there is none or it cannot be written.
bool openRegularFileForWriting(QFile &file, const QString &path);

} // namespace lantrove
