#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lantrove {

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString &path);

enum class ReplaceResult { Replaced, CannotCreate, CannotWrite };

// Replaces a file atomically: a crash or a failure leaves the old file whole.
ReplaceResult replaceFile(const QString &path, const QByteArray &bytes);

} // namespace lantrove
