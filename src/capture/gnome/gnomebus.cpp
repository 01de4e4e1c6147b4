#include "capture/gnome/gnomebus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace lantrove {

bool extensionIsTheShells(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return false;
    const QDBusReply<QString> extension = bus.interface()->serviceOwner(kWindowsService);
    if (!extension.isValid())
        return false;
    const QDBusReply<QString> shell = bus.interface()->serviceOwner(kShellService);
    return shell.isValid() && shell.value() == extension.value();
}

} // namespace lantrove
