/*
 * Makes a title out of a file path: "/opt/LANTROVE.bin" gives "Lantrove", and a path ending in "/"
 * or a name starting with "." gives an empty one.
 */
#include "platform/apptitle.h"

namespace lantrove {

QString applicationTitle(const QString &programFilePath)
{
    QString name = programFilePath;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

} // namespace lantrove
