#include "capture/linux/windowprocess.h"

#include <QByteArray>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace lantrove {

namespace {

QByteArray clientMachineOf(xcb_connection_t *connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLIENT_MACHINE,
                                                XCB_ATOM_STRING, 0, 64),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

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
    const QByteArray machine = clientMachineOf(connection, window);
    const QByteArray named = machine.left(machine.indexOf('\0') < 0 ? machine.size() : machine.indexOf('\0'));
    if (!named.isEmpty() && named != thisMachine())
        return 0;
    return pid;
}

} // namespace lantrove
