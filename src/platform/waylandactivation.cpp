/*
 * Checks activation tokens and, when built with Wayland support, spends one on a window through
 * the xdg-activation protocol. The work runs on a private event queue over the toolkit's own
 * connection: one roundtrip finds the activation global, a second delivers the request. Without
 * that build option activation always reports false.
 */
#include "platform/waylandactivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef LANTROVE_WAYLAND_ACTIVATION
#include "xdg-activation-v1-client-protocol.h"
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <cstring>
#endif

namespace lantrove {

namespace {

constexpr qsizetype kMaxTokenBytes = 512;

#ifdef LANTROVE_WAYLAND_ACTIVATION
// Runs for each global the compositor offers. The data pointer must be the address of an
// xdg_activation_v1 pointer, which stays untouched if no interface name matches.
void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *static_cast<xdg_activation_v1 **>(data) = static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Must exist although it does nothing: libwayland aborts when an event arrives for a null
// callback.
void removed(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {announced, removed};
#endif

} // namespace

QByteArray validActivationToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxTokenBytes)
        return {};
    for (const char c : token) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c <= ' ' || c > '~')
            return {};
    }
    return token;
}

bool activateWithToken(QWidget &window, const QByteArray &token)
{
#ifdef LANTROVE_WAYLAND_ACTIVATION
    QWindow *handle = window.windowHandle();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (validActivationToken(token).isEmpty() || !handle || !native ||
        QGuiApplication::platformName() != QLatin1StringView("wayland"))
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", handle));
    if (!display || !surface)
        return false;
    // A queue of our own: the toolkit's events are neither read nor
    // dispatched here.
    wl_event_queue *queue = wl_display_create_queue(display);
    // A new proxy inherits its creator's queue, so the wrapper gets the queue before it creates
    // the registry. Setting it on the display itself would affect the toolkit's use of it.
    auto *ownDisplay = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(ownDisplay), queue);
    wl_registry *registry = wl_display_get_registry(ownDisplay);
    xdg_activation_v1 *activation = nullptr;
    wl_registry_add_listener(registry, &kRegistryListener, &activation);
    wl_display_roundtrip_queue(display, queue);
    if (activation) {
        xdg_activation_v1_activate(activation, token.constData(), surface);
        xdg_activation_v1_destroy(activation);
        wl_display_roundtrip_queue(display, queue);
    }
    // The proxies attached to the queue go before the queue itself.
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(ownDisplay);
    wl_event_queue_destroy(queue);
    // Only the pointer's value is compared, as the object is already destroyed. True means the
    // request was sent, not that the compositor raised the window.
    return activation != nullptr;
#else
    Q_UNUSED(window);
    Q_UNUSED(token);
    return false;
#endif
}

} // namespace lantrove
