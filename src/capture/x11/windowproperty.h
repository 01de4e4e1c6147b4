#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <xcb/xcb.h>

namespace lantrove {

// A text property of an X window (8-bit format), up to 64 KB: enough for any
// title, class, role or machine name. Empty when unset or of another kind.
QByteArray windowTextProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                              xcb_atom_t type);

// The atom of this name; XCB_ATOM_NONE when it cannot be had, or, with
// onlyIfExists, when no client uses it yet.
xcb_atom_t atomNamed(xcb_connection_t *connection, QByteArrayView name, bool onlyIfExists);

} // namespace lantrove
