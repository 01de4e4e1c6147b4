#include "capture/wlroots/wlrootswindows.h"
#include "capture/wlroots/toplevelstates.h"

#ifdef LANTROVE_FOREIGN_TOPLEVELS

#include <QSocketNotifier>
#include <wayland-client.h>
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lantrove {

namespace {

// The version whose events the listener below handles.
constexpr quint32 kToplevelVersion = 3;

} // namespace

struct WlrootsWindows::Connection {
    struct Window {
        WlrootsWindows::Connection *owner = nullptr;
        zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
        DesktopWindow shown;
        // What arrives before the compositor's "done" applies at once.
        QString title;
        QString appId;
        bool activated = false;
        bool wasActivated = false;
    };

    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    zwlr_foreign_toplevel_manager_v1 *manager = nullptr;
    std::vector<std::unique_ptr<Window>> windows;
    quint32 nextKey = 1;
    quint64 activations = 0;
    mutable std::mutex mutex;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection()
    {
        notifier.reset();
        for (const auto &window : windows)
            zwlr_foreign_toplevel_handle_v1_destroy(window->handle);
        if (manager)
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (seat)
            wl_seat_destroy(seat);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    void done(Window &window)
    {
        const std::lock_guard lock(mutex);
        window.shown.title = window.title;
        window.shown.appId = window.appId;
        if (window.activated && !window.wasActivated)
            window.shown.activatedOrder = ++activations;
        window.wasActivated = window.activated;
    }

    void closed(Window &window)
    {
        zwlr_foreign_toplevel_handle_v1_destroy(window.handle);
        const std::lock_guard lock(mutex);
        std::erase_if(windows, [&window](const auto &held) { return held.get() == &window; });
    }

    // Reads and handles what the compositor sent; false once the
    // connection is lost.
    bool read()
    {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        wl_display_flush(display);
        // Nothing to read after all is no loss of the connection.
        if (wl_display_read_events(display) < 0 && wl_display_get_error(display) != 0)
            return false;
        return wl_display_dispatch_pending(display) >= 0;
    }
};

namespace {

using Connection = WlrootsWindows::Connection;
using Window = Connection::Window;

void onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *title)
{
    static_cast<Window *>(data)->title = QString::fromUtf8(title);
}

void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *appId)
{
    static_cast<Window *>(data)->appId = QString::fromUtf8(appId);
}

void onOutput(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

void onState(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
{
    static_cast<Window *>(data)->activated =
        statesHoldActivated(QByteArray(static_cast<const char *>(states->data), qsizetype(states->size)));
}

void onDone(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *window = static_cast<Window *>(data);
    window->owner->done(*window);
}

void onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *)
{
    auto *window = static_cast<Window *>(data);
    window->owner->closed(*window);
}

void onParent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

const zwlr_foreign_toplevel_handle_v1_listener kWindowListener = {
    onTitle, onAppId, onOutput, onOutput, onState, onDone, onClosed, onParent,
};

void onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *connection = static_cast<Connection *>(data);
    auto window = std::make_unique<Window>();
    window->owner = connection;
    window->handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kWindowListener, window.get());
    const std::lock_guard lock(connection->mutex);
    window->shown.key = connection->nextKey++;
    connection->windows.push_back(std::move(window));
}

void onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    auto *connection = static_cast<Connection *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    connection->manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {onToplevel, onFinished};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *connection = static_cast<Connection *>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !connection->manager) {
        connection->manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kToplevelVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(connection->manager, &kManagerListener, connection);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !connection->seat) {
        connection->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

} // namespace

WlrootsWindows::WlrootsWindows()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(nullptr);
    if (!connection->display)
        return;
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
    // The globals, then the list with each window's first state.
    if (wl_display_roundtrip(connection->display) < 0 || !connection->manager ||
        wl_display_roundtrip(connection->display) < 0)
        return;
    Connection *raw = connection.get();
    connection->notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(raw->display), QSocketNotifier::Read);
    QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, [raw] {
        if (!raw->read())
            raw->notifier->setEnabled(false);
    });
    connection_ = std::move(connection);
}

WlrootsWindows::~WlrootsWindows() = default;

bool WlrootsWindows::available() const
{
    return connection_ && connection_->manager && connection_->notifier->isEnabled();
}

std::optional<std::vector<DesktopWindow>> WlrootsWindows::windows()
{
    if (!available())
        return std::nullopt;
    std::vector<DesktopWindow> windows;
    const std::lock_guard lock(connection_->mutex);
    for (const auto &window : connection_->windows)
        windows.push_back(window->shown);
    return windows;
}

void WlrootsWindows::update()
{
    if (available() && wl_display_roundtrip(connection_->display) < 0)
        connection_->notifier->setEnabled(false);
}

void WlrootsWindows::activate(quint32 key)
{
    if (!available() || !connection_->seat)
        return;
    for (const auto &window : connection_->windows) {
        if (window->shown.key == key) {
            zwlr_foreign_toplevel_handle_v1_activate(window->handle, connection_->seat);
            wl_display_flush(connection_->display);
            return;
        }
    }
}

} // namespace lantrove

#else

namespace lantrove {

struct WlrootsWindows::Connection {};

WlrootsWindows::WlrootsWindows() = default;
WlrootsWindows::~WlrootsWindows() = default;
bool WlrootsWindows::available() const { return false; }
std::optional<std::vector<DesktopWindow>> WlrootsWindows::windows() { return std::nullopt; }
void WlrootsWindows::update() {}
void WlrootsWindows::activate(quint32) {}

} // namespace lantrove

#endif
