#include "capture/x11/x11windows.h"

#include "capture/x11/x11browserwindows.h"

namespace lantrove {

namespace {

bool onX11Desktop()
{
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

X11Windows::X11Windows()
{
    if (onX11Desktop())
        changes_ = std::make_unique<X11WindowChanges>();
}

X11Windows::~X11Windows() = default;

std::optional<std::vector<DesktopWindow>> X11Windows::windows()
{
    if (!onX11Desktop())
        return std::nullopt;
    const std::vector<BrowserWindow> found = browserWindows();
    // The topmost is the one used last: the highest order.
    std::vector<DesktopWindow> windows;
    quint64 order = found.size();
    for (const BrowserWindow &window : found) {
        // Only browser windows are listed: their class is their family's.
        const QString windowClass =
            window.family == BrowserFamily::firefox ? QStringLiteral("firefox") : QStringLiteral("chromium");
        windows.push_back(DesktopWindow{window.id, windowClass, window.title, order--, window.pid, window.id,
                                        changes_ ? changes_->lastChange(window.id) : QDateTime()});
    }
    return windows;
}

void X11Windows::activate(quint32 key)
{
    if (changes_)
        changes_->expectActivation(key);
    raiseX11Window(key);
}

} // namespace lantrove
