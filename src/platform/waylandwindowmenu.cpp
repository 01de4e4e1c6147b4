#include "platform/waylandwindowmenu.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef LANTROVE_WAYLAND_ACTIVATION
#include "xdg-shell-client-protocol.h"
#include <qpa/qplatformnativeinterface.h>
#endif

namespace lantrove {

bool showDesktopWindowMenu(QWidget &window, QPoint at)
{
#ifdef LANTROVE_WAYLAND_ACTIVATION
    QWindow *handle = window.windowHandle();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!handle || !native || QGuiApplication::platformName() != QLatin1StringView("wayland"))
        return false;
    auto *toplevel = static_cast<xdg_toplevel *>(native->nativeResourceForWindow("xdg_toplevel", handle));
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    // The serial of the last input the toolkit was given: the press.
    const auto serial = uint32_t(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
    if (!toplevel || !seat || !serial)
        return false;
    xdg_toplevel_show_window_menu(toplevel, seat, serial, at.x(), at.y());
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(at);
    return false;
#endif
}

} // namespace lantrove
