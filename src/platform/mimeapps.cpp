#include "platform/mimeapps.h"

#include "platform/desktopentry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

namespace lantrove {

namespace {

QStringList folders(const QProcessEnvironment &env, const char *home, const QString &homeDefault,
                    const char *dirs, const QString &dirsDefault)
{
    QString first = env.value(QString::fromLatin1(home));
    if (first.isEmpty())
        first = homeDefault;
    QString rest = env.value(QString::fromLatin1(dirs));
    if (rest.isEmpty())
        rest = dirsDefault;
    QStringList all{first};
    for (const QString &dir : rest.split(u':', Qt::SkipEmptyParts))
        all << dir;
    return all;
}

// The groups of a mimeapps.list file: group -> type -> desktop ids.
using Groups = QHash<QString, QHash<QString, QStringList>>;
Groups readList(const QString &file)
{
    Groups groups;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    const QList<QByteArray> lines = in.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            group = line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.startsWith(u'#'))
            continue;
        QStringList ids;
        for (const QString &id : line.mid(equals + 1).split(u';', Qt::SkipEmptyParts))
            ids << id.trimmed();
        groups[group][line.left(equals).trimmed()] = ids;
    }
    return groups;
}

struct Finder {
    QStringList lists;       // mimeapps.list files, strongest first
    QStringList applications; // applications folders, strongest first

    // The entry's file when the id is installed and can run.
    std::optional<QString> installed(const QString &id) const
    {
        QStringList names{id};
        for (qsizetype dash = id.indexOf(u'-'); dash >= 0; dash = id.indexOf(u'-', dash + 1))
            names << QString(id).replace(dash, 1, u'/');
        for (const QString &folder : applications) {
            for (const QString &name : names) {
                const QString file = QDir(folder).filePath(name);
                if (!QFile::exists(file))
                    continue;
                // The strongest folder holding the id decides, usable or not.
                const std::optional<DesktopEntry> entry = readDesktopEntry(file);
                if (!entry || entry->hidden || entry->exec.isEmpty() ||
                    (!entry->type.isEmpty() && entry->type != u"Application"))
                    return std::nullopt;
                if (!entry->tryExec.isEmpty() && QStandardPaths::findExecutable(entry->tryExec).isEmpty() &&
                    !(QDir::isAbsolutePath(entry->tryExec) && QFileInfo(entry->tryExec).isExecutable()))
                    return std::nullopt;
                return file;
            }
        }
        return std::nullopt;
    }
};

} // namespace

std::optional<QString> defaultHandlerEntry(const QString &type, const QProcessEnvironment &env)
{
    const QString home = env.value(QStringLiteral("HOME"));
    const QStringList config = folders(env, "XDG_CONFIG_HOME", home + QStringLiteral("/.config"), "XDG_CONFIG_DIRS",
                                       QStringLiteral("/etc/xdg"));
    const QStringList data = folders(env, "XDG_DATA_HOME", home + QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                                     QStringLiteral("/usr/local/share:/usr/share"));
    QStringList desktops;
    for (const QString &desktop : env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");

    Finder finder;
    QStringList listFolders = config;
    for (const QString &dir : data)
        finder.applications << dir + QStringLiteral("/applications");
    listFolders << finder.applications;
    for (const QString &folder : listFolders) {
        for (const QString &name : desktops)
            finder.lists << QDir(folder).filePath(name);
    }

    std::vector<Groups> lists;
    for (const QString &file : finder.lists)
        lists.push_back(readList(file));
    for (const Groups &groups : lists) {
        for (const QString &id : groups.value(QStringLiteral("[Default Applications]")).value(type)) {
            if (const auto file = finder.installed(id))
                return file;
        }
    }
    // Then the associations added, and those of the installed entries, less
    // those removed by a stronger or the same file.
    QSet<QString> removed;
    for (const Groups &groups : lists) {
        for (const QString &id : groups.value(QStringLiteral("[Removed Associations]")).value(type))
            removed.insert(id);
    }
    for (const Groups &groups : lists) {
        for (const QString &id : groups.value(QStringLiteral("[Added Associations]")).value(type)) {
            if (!removed.contains(id)) {
                if (const auto file = finder.installed(id))
                    return file;
            }
        }
    }
    for (const QString &folder : finder.applications) {
        QStringList files;
        QDirIterator found(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        files.sort();
        for (const QString &file : files) {
            QString id = file.mid(folder.size() + 1);
            id.replace(u'/', u'-');
            if (removed.contains(id))
                continue;
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : in.readAll().split('\n')) {
                if (line.startsWith("MimeType=") &&
                    QString::fromUtf8(line.mid(9)).trimmed().split(u';').contains(type)) {
                    if (const auto entry = finder.installed(id))
                        return entry;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace lantrove
