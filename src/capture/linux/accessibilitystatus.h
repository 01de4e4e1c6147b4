#pragma once

#include <QString>
#include <optional>

namespace lantrove {

// The session's accessibility bus, as its launcher answers for it on the
// session bus.
inline const QString kAccessibilityBusService = QStringLiteral("org.a11y.Bus");
inline const QString kAccessibilityBusPath = QStringLiteral("/org/a11y/bus");

// One of its switches ("IsEnabled", "ScreenReaderEnabled"); none where
// there is no such bus or it does not answer in time.
std::optional<bool> accessibilitySwitch(const QString &name);

// Turns the bus on or off; whether that was done.
bool setAccessibilityEnabled(bool on);

} // namespace lantrove
