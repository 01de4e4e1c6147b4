#include "capture/x11/x11browserwindows.h"

#include "capture/x11/windowprocess.h"
#include "capture/x11/windowproperty.h"

#include <QByteArray>
#include <QList>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace lantrove {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// WM_CLASS holds two strings, the instance and the class, each ended by a
// zero; Firefox's instance is "Navigator", so the class decides.
std::optional<BrowserFamily> familyOf(xcb_connection_t *connection, xcb_window_t window)
{
    const QByteArray value = windowTextProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    for (const QByteArray &name : value.split('\0')) {
        if (const std::optional<BrowserFamily> family = browserFamilyOfClass(QString::fromLatin1(name)))
            return family;
    }
    return std::nullopt;
}

QString titleOf(xcb_connection_t *connection, xcb_ewmh_connection_t &ewmh, xcb_window_t window)
{
    const QByteArray name = windowTextProperty(connection, window, ewmh._NET_WM_NAME, ewmh.UTF8_STRING);
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    return QString::fromLatin1(windowTextProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

// The window manager's list of its clients, topmost last; without a window
// manager that keeps one, the shown children of the root window.
std::vector<xcb_window_t> topLevelWindows(xcb_connection_t *connection,
                                          xcb_ewmh_connection_t &ewmh, int screen)
{
    std::vector<xcb_window_t> windows;
    xcb_ewmh_get_windows_reply_t clients;
    if (xcb_ewmh_get_client_list_stacking_reply(
            &ewmh, xcb_ewmh_get_client_list_stacking(&ewmh, screen), &clients, nullptr) ||
        xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &clients,
                                       nullptr)) {
        windows.assign(clients.windows, clients.windows + clients.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&clients);
        return windows;
    }

    const auto tree = owned(xcb_query_tree_reply(
        connection, xcb_query_tree(connection, ewmh.screens[screen]->root), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect)
            windows.push_back(children[i]);
    }
    return windows;
}

// Source indication 2 (a pager): window managers grant it without their
// focus-stealing checks, as the user asked for the browser.
void raiseWindow(xcb_connection_t *connection, xcb_ewmh_connection_t &ewmh, int screen,
                 xcb_window_t window)
{
    xcb_ewmh_request_change_active_window(&ewmh, screen, window,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          XCB_NONE);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // A round trip, so that the server has acted before the connection closes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

namespace {

struct Server {
    int screen = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{nullptr, &xcb_disconnect};
    xcb_ewmh_connection_t ewmh{};
    bool atoms = false;
    bool ready = false;

    Server() : connection(xcb_connect(nullptr, &screen), &xcb_disconnect)
    {
        atoms = !xcb_connection_has_error(connection.get()) &&
                xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection.get(), &ewmh), nullptr);
        ready = atoms && screen >= 0 && screen < ewmh.nb_screens;
    }
    ~Server()
    {
        if (atoms)
            xcb_ewmh_connection_wipe(&ewmh);
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
};

} // namespace

std::vector<BrowserWindow> browserWindows()
{
    std::vector<BrowserWindow> found;
    Server server;
    if (!server.ready)
        return found;
    xcb_connection_t *connection = server.connection.get();
    const std::vector<xcb_window_t> windows = topLevelWindows(connection, server.ewmh, server.screen);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (const std::optional<BrowserFamily> family = familyOf(connection, *window))
            found.push_back(BrowserWindow{*window, localProcessOf(connection, server.ewmh, *window), *family,
                                          titleOf(connection, server.ewmh, *window), {}});
    }
    return found;
}

void raiseX11Window(quint32 id)
{
    Server server;
    if (server.ready)
        raiseWindow(server.connection.get(), server.ewmh, server.screen, id);
}

} // namespace lantrove
