#pragma once

#include <QByteArray>

namespace lantrove {

// The token with which the launcher started this copy, so that the window it
// brings to the front may take the focus: the xdg-activation token, else the
// startup notification's id (the only one some launchers hand over; on
// Wayland it is an activation token too). Read before the toolkit starts:
// its X11 platform takes the id out of the environment. Empty: none.
QByteArray launcherToken();

} // namespace lantrove
