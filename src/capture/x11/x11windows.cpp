#include "capture/x11/x11windows.h"

#include "capture/x11/x11browserwindows.h"

namespace lantrove {

std::optional<std::vector<DesktopWindow>> X11Windows::windows()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    const std::vector<BrowserWindow> found = browserWindows();
    // The topmost is the one used last: the highest order.
    std::vector<DesktopWindow> windows;
    quint64 order = found.size();
    for (const BrowserWindow &window : found) {
        // Only browser windows are listed: their class is their family's.
        const QString windowClass =
            window.family == BrowserFamily::firefox ? QStringLiteral("firefox") : QStringLiteral("chromium");
        windows.push_back(DesktopWindow{window.id, windowClass, window.title, order--, window.pid, window.id});
    }
    return windows;
}

void X11Windows::activate(quint32 key)
{
    raiseX11Window(key);
}

} // namespace lantrove
