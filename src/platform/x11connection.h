#pragma once

#include <xcb/xcb.h>

namespace lantrove {

// The toolkit's own connection to the X server; null on other platforms.
xcb_connection_t *x11Connection();

// An atom by name; XCB_ATOM_NONE when no client made it yet (unless made
// here) or the server fails.
xcb_atom_t x11Atom(xcb_connection_t *connection, const char *name, bool make = false);

xcb_window_t x11RootWindow(xcb_connection_t *connection);

} // namespace lantrove
