#pragma once

#include "capture/linux/browserwindow.h"

#include <QString>
#include <optional>

namespace lantrove {

// Where no window of the browser can be seen (a Wayland desktop shows other
// programs' windows to no one): the browser the user started last, among the
// main processes of the user's running browsers. Its window has no known
// title or id.
std::optional<BrowserWindow> newestBrowserProcess(const QString &procRoot = QStringLiteral("/proc"));

} // namespace lantrove
