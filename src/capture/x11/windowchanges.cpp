#include "capture/x11/windowchanges.h"

#include "capture/x11/windowproperty.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace lantrove {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The windows (32-bit values) of a property, at most 64 K of them.
std::vector<xcb_window_t> windowsOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 65536),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

} // namespace

struct X11WindowChanges::Server {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{nullptr, &xcb_disconnect};
    xcb_window_t root = XCB_NONE;
    // An unmapped window of ours: a message to it ends the watch.
    xcb_window_t wakeUp = XCB_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t clientList = XCB_ATOM_NONE;
    xcb_atom_t name = XCB_ATOM_NONE;
    xcb_atom_t userTime = XCB_ATOM_NONE;
    xcb_atom_t userTimeWindow = XCB_ATOM_NONE;
    // Each watched window, and the client it stands for (a toolkit may keep
    // the user's time on a window of its own).
    std::map<xcb_window_t, xcb_window_t> watched;

    void watchClients()
    {
        std::set<xcb_window_t> clients;
        for (xcb_window_t client : windowsOf(connection.get(), root, clientList))
            clients.insert(client);
        std::erase_if(watched, [&](const auto &entry) { return !clients.count(entry.second); });
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        for (xcb_window_t client : clients) {
            if (watched.count(client))
                continue;
            watched[client] = client;
            xcb_change_window_attributes(connection.get(), client, XCB_CW_EVENT_MASK, &events);
            for (xcb_window_t timeWindow : windowsOf(connection.get(), client, userTimeWindow)) {
                if (timeWindow != client && !watched.count(timeWindow)) {
                    watched[timeWindow] = client;
                    xcb_change_window_attributes(connection.get(), timeWindow, XCB_CW_EVENT_MASK, &events);
                }
                break;
            }
        }
        xcb_flush(connection.get());
    }
};

X11WindowChanges::X11WindowChanges()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    auto server = std::make_unique<Server>();
    int screenNumber = 0;
    server->connection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(server->connection.get()))
        return;
    xcb_connection_t *connection = server->connection.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    server->root = screens.data->root;
    server->activeWindow = atomNamed(connection, "_NET_ACTIVE_WINDOW", false);
    server->clientList = atomNamed(connection, "_NET_CLIENT_LIST", false);
    server->name = atomNamed(connection, "_NET_WM_NAME", false);
    server->userTime = atomNamed(connection, "_NET_WM_USER_TIME", false);
    server->userTimeWindow = atomNamed(connection, "_NET_WM_USER_TIME_WINDOW", false);
    server->wakeUp = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, server->wakeUp, server->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, server->root, XCB_CW_EVENT_MASK, &events);
    // The watch starts here: what changed before is unknown.
    since_ = QDateTime::currentDateTimeUtc();
    server->watchClients();
    server_ = std::move(server);
    thread_ = std::thread([this] { watch(); });
}

X11WindowChanges::~X11WindowChanges()
{
    if (!thread_.joinable())
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = server_->wakeUp;
    message.type = XCB_ATOM_NONE;
    xcb_send_event(server_->connection.get(), 0, server_->wakeUp, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(server_->connection.get());
    thread_.join();
}

bool X11WindowChanges::watching() const
{
    return server_ != nullptr;
}

QDateTime X11WindowChanges::lastChange(quint32 window) const
{
    const std::lock_guard lock(mutex_);
    const auto found = changes_.find(window);
    return found != changes_.end() ? found->second : since_;
}

void X11WindowChanges::expectActivation(quint32 window)
{
    const std::lock_guard lock(mutex_);
    expected_[window] = QDateTime::currentDateTimeUtc().addSecs(2);
}

void X11WindowChanges::watch()
{
    xcb_connection_t *connection = server_->connection.get();
    for (;;) {
        const Reply<xcb_generic_event_t> event(xcb_wait_for_event(connection), &std::free);
        if (!event)
            return; // the server is gone
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t *>(event.get())->window == server_->wakeUp)
            return;
        if (type != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (notify->window == server_->root) {
            if (notify->atom == server_->clientList) {
                server_->watchClients();
                const std::lock_guard lock(mutex_);
                std::erase_if(changes_, [this](const auto &entry) { return !server_->watched.count(entry.first); });
            } else if (notify->atom == server_->activeWindow) {
                const std::vector<xcb_window_t> active = windowsOf(connection, server_->root, server_->activeWindow);
                if (!active.empty() && active.front() != XCB_NONE) {
                    const std::lock_guard lock(mutex_);
                    const auto ours = expected_.find(active.front());
                    if (ours != expected_.end() && now <= ours->second)
                        expected_.erase(ours);
                    else
                        changes_[active.front()] = now;
                }
            }
            continue;
        }
        if (notify->atom != server_->name && notify->atom != XCB_ATOM_WM_NAME && notify->atom != server_->userTime)
            continue;
        const auto client = server_->watched.find(notify->window);
        if (client == server_->watched.end())
            continue;
        const std::lock_guard lock(mutex_);
        changes_[client->second] = now;
    }
}

} // namespace lantrove
