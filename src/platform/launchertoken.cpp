#include "platform/launchertoken.h"

#include <QtGlobal>

namespace lantrove {

namespace {

// In the order they are taken: the first one set.
constexpr const char *kTokenVariables[] = {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"};

} // namespace

QByteArray launcherToken()
{
    for (const char *variable : kTokenVariables) {
        const QByteArray token = qgetenv(variable);
        if (!token.isEmpty())
            return token;
    }
    return {};
}

} // namespace lantrove
