#include "capture/linux/accessibilitystatus.h"

#include "capture/linux/dbuscall.h"

#include <QDBusConnection>
#include <QDBusVariant>

namespace lantrove {

namespace {

const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The launcher answers at once; one that hangs does not hold the program.
constexpr int kCallTimeoutMs = 1000;

} // namespace

std::optional<bool> accessibilitySwitch(const QString &name)
{
    const std::optional<QVariant> answer =
        firstAnswer(callAndWait(QDBusConnection::sessionBus(), kAccessibilityBusService, kAccessibilityBusPath,
                                kProperties, QStringLiteral("Get"), {kStatus, name}, kCallTimeoutMs));
    if (!answer)
        return std::nullopt;
    return answer->value<QDBusVariant>().variant().toBool();
}

bool setAccessibilityEnabled(bool on)
{
    return callAndWait(QDBusConnection::sessionBus(), kAccessibilityBusService, kAccessibilityBusPath, kProperties,
                       QStringLiteral("Set"), {kStatus, QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(on))},
                       kCallTimeoutMs)
               .type() == QDBusMessage::ReplyMessage;
}

} // namespace lantrove
