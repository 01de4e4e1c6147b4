#pragma once

#include <QByteArray>

class QWidget;

namespace lantrove {

// On X11 a launcher's token is the id of a startup notification: the window
// shown for it is activated with the time of the user's launch, which the id
// carries ("..._TIME1234"), so that the window manager lets it take the
// focus; and the notification is completed, so that the launcher stops
// showing that the program is starting. True when the window was activated
// so; false on other platforms, without a token, or with an id that carries
// no time (then the toolkit's own activation serves).
bool activateForStartup(QWidget &window, const QByteArray &startupId);

// The launch's time that an id carries, 0 when none.
quint32 startupTime(const QByteArray &startupId);

// The messages that complete a startup notification: "remove: ID=...", cut
// into the 20 bytes of each client message, its end included.
QList<QByteArray> startupRemoveMessages(const QByteArray &startupId);

} // namespace lantrove
