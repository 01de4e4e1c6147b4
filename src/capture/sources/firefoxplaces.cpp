#include "capture/sources/firefoxplaces.h"

#include <QFile>
#include <QFileInfo>

namespace lantrove {

qint64 placesBytes(const QDir &profile)
{
    const QFileInfo database(profile.filePath(kPlacesDatabase));
    if (!database.exists())
        return -1;
    const QFileInfo log(profile.filePath(kPlacesLog));
    return database.size() + (log.exists() ? log.size() : 0);
}

bool copyPlaces(const QDir &profile, const QDir &copy)
{
    // Only regular files: a pipe or a device by that name would hold the
    // copy for ever.
    for (const QString &name : {kPlacesDatabase, kPlacesLog}) {
        const QFileInfo file(profile.filePath(name));
        if (file.exists() && !file.isFile())
            return false;
    }
    if (!QFile::copy(profile.filePath(kPlacesDatabase), copy.filePath(kPlacesDatabase)))
        return false;
    if (QFile::exists(profile.filePath(kPlacesLog)) &&
        !QFile::copy(profile.filePath(kPlacesLog), copy.filePath(kPlacesLog)))
        return false;
    // SQLite writes beside a copy it reads through a log.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(copy.filePath(kPlacesDatabase), writable) &&
           (!QFile::exists(copy.filePath(kPlacesLog)) || QFile::setPermissions(copy.filePath(kPlacesLog), writable));
}

} // namespace lantrove
