#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace lantrove {

ProgramLocation ProgramLocation::current()
{
    return {QCoreApplication::applicationDirPath() + QLatin1Char('/'),
            QCoreApplication::applicationFilePath()};
}

ProgramLocation ProgramLocation::inFolder(const QString &folder)
{
    const QString withSeparator = QDir(folder).absolutePath() + QLatin1Char('/');
    return {withSeparator, withSeparator + QStringLiteral("Lantrove")};
}

} // namespace lantrove
