#include "capture/linux/browserwindow.h"

#include "capture/linux/windowprocess.h"
#include "capture/linux/windowproperty.h"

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

// The browser windows, topmost first: all of them, or the topmost only
// (raised with Raise::yes).
std::vector<BrowserWindow> browserWindowsOnServer(bool all, Raise raise)
{
    std::vector<BrowserWindow> found;
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screen), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return found;

    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection.get(), &ewmh),
                                     nullptr))
        return found;
    if (screen >= 0 && screen < ewmh.nb_screens) {
        const std::vector<xcb_window_t> windows = topLevelWindows(connection.get(), ewmh, screen);
        for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
            if (const std::optional<BrowserFamily> family = familyOf(connection.get(), *window)) {
                found.push_back(BrowserWindow{*window, localProcessOf(connection.get(), ewmh, *window), *family,
                                              titleOf(connection.get(), ewmh, *window)});
                if (!all)
                    break;
            }
        }
        if (!found.empty() && raise == Raise::yes)
            raiseWindow(connection.get(), ewmh, screen, found.front().id);
    }
    xcb_ewmh_connection_wipe(&ewmh);
    return found;
}

} // namespace

std::optional<BrowserWindow> findBrowserWindow(Raise raise)
{
    std::vector<BrowserWindow> found = browserWindowsOnServer(false, raise);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

std::vector<BrowserWindow> browserWindows()
{
    return browserWindowsOnServer(true, Raise::no);
}

} // namespace lantrove
