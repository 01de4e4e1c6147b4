#include "capture/x11/windowprocess.h"

#include "capture/x11/windowproperty.h"

#include <QByteArray>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace lantrove {

namespace {

QByteArray thisMachine()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return QByteArray(name);
}

} // namespace

qint64 localProcessOf(xcb_connection_t *connection, xcb_ewmh_connection_t &ewmh, xcb_window_t window)
{
    uint32_t pid = 0;
    if (!xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, window), &pid, nullptr))
        return 0;
    // Some clients leave the machine unnamed; a name may be cut at a zero.
    const QByteArray named(
        windowTextProperty(connection, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING).constData());
    if (!named.isEmpty() && named != thisMachine())
        return 0;
    return pid;
}

} // namespace lantrove
