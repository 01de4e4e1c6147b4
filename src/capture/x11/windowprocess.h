#pragma once

#include <QtGlobal>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace lantrove {

// The process of this machine that a top-level window says it belongs to
// (_NET_WM_PID), or 0. A window whose WM_CLIENT_MACHINE names another
// machine (a program shown here over ssh -X) names a process of that
// machine: its number would point at an unrelated process of this one.
qint64 localProcessOf(xcb_connection_t *connection, xcb_ewmh_connection_t &ewmh, xcb_window_t window);

} // namespace lantrove
