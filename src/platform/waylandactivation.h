#pragma once

#include <QByteArray>

class QWidget;

namespace lantrove {

// Asks a Wayland compositor to activate the window with the activation
// token that the program was started with (XDG_ACTIVATION_TOKEN): a
// compositor that prevents focus stealing lets a window come to the front
// only so. False when the platform is not Wayland, the compositor offers no
// activation, or there is no token.
bool activateWithToken(QWidget &window, const QByteArray &token);

// A token as launchers make them: printable ASCII, of a sensible length.
// Anything else comes from no launcher and is dropped.
QByteArray validActivationToken(const QByteArray &token);

} // namespace lantrove
