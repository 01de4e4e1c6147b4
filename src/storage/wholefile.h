#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace lantrove {

// The whole content of a regular file; nothing when it cannot be opened or
// read, or is larger than kMaxStoredFileSize.
std::optional<QByteArray> readWholeFile(const QString &path);

enum class ReplaceResult { Replaced, CannotCreate, CannotWrite };

// Replaces a file atomically with what fill() writes into it (false when a
// write failed): a crash or a failure leaves the old file whole. When the
// folder takes no temporary file but the file itself may be written, it is
// written in place instead and flushed to disk. A path that is a symbolic
// link is written through, unless replaceLink: a link the path holds then
// gives way to the new file, and what it led to is left untouched.
ReplaceResult replaceFileWith(const QString &path, const std::function<bool(QIODevice &)> &fill,
                              bool replaceLink = false);

// The same with the bytes.
ReplaceResult replaceFile(const QString &path, const QByteArray &bytes, bool replaceLink = false);

} // namespace lantrove
