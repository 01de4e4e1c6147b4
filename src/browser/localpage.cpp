/*
 * Sorts addresses by scheme alone, which QUrl keeps in lower case.
 */
#include "browser/localpage.h"

namespace lantrove {

bool isLocal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1StringView("file") || scheme == QLatin1StringView("data") ||
           scheme == QLatin1StringView("about");
}

} // namespace lantrove
