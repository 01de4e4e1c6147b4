#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <optional>

namespace lantrove {

// A method call that waits for its answer, at most timeoutMs (at least 1):
// a peer that hangs does not hold the capture.
QDBusMessage callAndWait(const QDBusConnection &bus, const QString &service, const QString &path,
                         const QString &interface, const QString &method, const QVariantList &arguments,
                         int timeoutMs);

// The first value of an answer; none for an error, a timeout or an empty
// answer.
std::optional<QVariant> firstAnswer(const QDBusMessage &reply);

} // namespace lantrove
