#include "capture/x11/browserwindowcount.h"

#include "capture/x11/windowprocess.h"
#include "capture/x11/windowproperty.h"

#include <QByteArray>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdlib>
#include <memory>

namespace lantrove {

namespace {

// Chromium and Firefox both name their main windows so; dialogs, pop-ups and
// tools have other roles.
constexpr QByteArrayView kBrowserRole = "browser";

} // namespace

int browserWindowsOfProcess(qint64 pid)
{
    if (pid <= 0)
        return -1;
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, &screen),
                                                                                  &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return -1;
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection.get(), &ewmh), nullptr))
        return -1;
    int count = -1;
    xcb_ewmh_get_windows_reply_t clients;
    const xcb_atom_t roleAtom = atomNamed(connection.get(), "WM_WINDOW_ROLE", true);
    if (screen >= 0 && screen < ewmh.nb_screens && roleAtom != XCB_ATOM_NONE &&
        xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &clients, nullptr)) {
        count = 0;
        for (uint32_t i = 0; i < clients.windows_len; ++i) {
            if (localProcessOf(connection.get(), ewmh, clients.windows[i]) == pid &&
                windowTextProperty(connection.get(), clients.windows[i], roleAtom, XCB_ATOM_STRING) == kBrowserRole)
                ++count;
        }
        xcb_ewmh_get_windows_reply_wipe(&clients);
    }
    xcb_ewmh_connection_wipe(&ewmh);
    return count;
}

bool isMainBrowserWindow(quint32 window)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                  &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return true;
    const xcb_atom_t roleAtom = atomNamed(connection.get(), "WM_WINDOW_ROLE", true);
    if (roleAtom == XCB_ATOM_NONE)
        return true;
    const auto role = windowTextProperty(connection.get(), window, roleAtom, XCB_ATOM_STRING);
    return role.isEmpty() || role == kBrowserRole;
}

} // namespace lantrove
