#include "platform/nativepath.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>

namespace lantrove {

namespace {

// The folders reached through a descriptor: their bytes, the path that
// reaches them and the name they are shown under. The start-up sets them up
// on the one thread of the program.
struct Alias {
    QString reaching;
    QString shown;
};
QHash<QByteArray, Alias> &aliases()
{
    static QHash<QByteArray, Alias> table;
    return table;
}

} // namespace

QString reachableFolder(const QByteArray &folder)
{
    const QString decoded = QFile::decodeName(folder);
    if (QFile::encodeName(decoded) == folder)
        return decoded;
    if (const auto known = aliases().constFind(folder); known != aliases().cend())
        return known->reaching;
    const int descriptor = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    const Alias alias{QStringLiteral("/proc/self/fd/%1/").arg(descriptor), decoded};
    aliases().insert(folder, alias);
    return alias.reaching;
}

QString shownPath(const QString &path)
{
    for (const Alias &alias : std::as_const(aliases())) {
        if (path.startsWith(alias.reaching))
            return alias.shown + path.mid(alias.reaching.size());
    }
    return path;
}

} // namespace lantrove
