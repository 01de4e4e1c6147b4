#include "capture/linux/firefoxprofile.h"

#include "capture/linux/processfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <utility>
#include <vector>

namespace lantrove {

namespace {

// An INI file as Firefox writes it: [sections] of key=value lines.
using IniSection = std::pair<QString, QHash<QString, QString>>;

// Larger than any profile list; the rest of a bigger file is not read.
constexpr qint64 kMaxIniBytes = 1024 * 1024;

std::vector<IniSection> readIni(const QString &path)
{
    std::vector<IniSection> sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    const QString text = QString::fromUtf8(file.read(kMaxIniBytes));
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.emplace_back(line.sliced(1, line.size() - 2).toString(), QHash<QString, QString>());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (sections.empty() || equals <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        sections.back().second.insert(line.first(equals).trimmed().toString(),
                                      line.sliced(equals + 1).trimmed().toString());
    }
    return sections;
}

// A profile path as the INI files give it: relative to the root, or whole.
QString profileFolder(const QDir &root, const QString &path, bool relative)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(relative && QDir::isRelativePath(path) ? root.filePath(path) : path);
}

struct RootProfiles {
    QStringList all;
    QStringList installDefaults;
    QStringList markedDefaults;
};

RootProfiles profilesOf(const QString &rootPath)
{
    const QDir root(rootPath);
    RootProfiles profiles;
    // An installation's default profile is named by the path written for it.
    for (const auto &[name, keys] : readIni(root.filePath(QStringLiteral("installs.ini")))) {
        const QString folder = profileFolder(root, keys.value(QStringLiteral("Default")), true);
        if (!folder.isEmpty())
            profiles.installDefaults.append(folder);
    }
    for (const auto &[name, keys] : readIni(root.filePath(QStringLiteral("profiles.ini")))) {
        if (name.startsWith(u"Install")) {
            const QString folder = profileFolder(root, keys.value(QStringLiteral("Default")), true);
            if (!folder.isEmpty())
                profiles.installDefaults.append(folder);
        } else if (name.startsWith(u"Profile")) {
            const QString folder = profileFolder(root, keys.value(QStringLiteral("Path")),
                                                 keys.value(QStringLiteral("IsRelative")) == u"1");
            if (folder.isEmpty())
                continue;
            profiles.all.append(folder);
            if (keys.value(QStringLiteral("Default")) == u"1")
                profiles.markedDefaults.append(folder);
        }
    }
    return profiles;
}

// Firefox's lock link names the machine and the process: "127.0.0.1:+1234".
bool lockNames(const QString &profile, qint64 pid)
{
    return processLink(QDir(profile).filePath(QStringLiteral("lock"))).endsWith(u'+' + QString::number(pid));
}

bool isLocked(const QString &profile)
{
    return !processLink(QDir(profile).filePath(QStringLiteral("lock"))).isEmpty();
}

// The profile whose .parentlock the process has open.
QString heldProfile(qint64 pid, const QString &procRoot)
{
    for (const QString &held : heldFiles(QStringLiteral("%1/%2").arg(procRoot).arg(pid))) {
        const QFileInfo target(held);
        if (target.fileName() == u".parentlock" && target.isAbsolute() && target.dir().exists())
            return target.absolutePath();
    }
    return {};
}

// The folders in which Firefox keeps a user's profiles (profiles.ini,
// installs.ini); newer releases use ~/.config.
QStringList firefoxProfileRoots(const QString &homeFolder)
{
    const QDir home(homeFolder);
    return {home.filePath(QStringLiteral(".mozilla/firefox")),
            home.filePath(QStringLiteral(".config/mozilla/firefox")),
            home.filePath(QStringLiteral("snap/firefox/common/.mozilla/firefox")),
            home.filePath(QStringLiteral(".var/app/org.mozilla.firefox/.mozilla/firefox"))};
}

} // namespace

QString firefoxProfileOfProcess(qint64 pid, const QString &procRoot, const QString &homeFolder)
{
    if (pid > 0) {
        if (const QString held = heldProfile(pid, procRoot); !held.isEmpty())
            return held;
    }
    QStringList all;
    QStringList defaults;
    QStringList markedDefaults;
    for (const QString &root : firefoxProfileRoots(homeFolder)) {
        const RootProfiles profiles = profilesOf(root);
        all += profiles.all + profiles.installDefaults;
        defaults += profiles.installDefaults;
        markedDefaults += profiles.markedDefaults;
    }
    if (pid > 0) {
        for (const QString &profile : std::as_const(all)) {
            if (lockNames(profile, pid))
                return profile;
        }
    }
    defaults += markedDefaults;
    for (const QString &profile : std::as_const(defaults)) {
        if (isLocked(profile))
            return profile;
    }
    for (const QString &profile : std::as_const(defaults)) {
        if (QFileInfo(profile).isDir())
            return profile;
    }
    return {};
}

} // namespace lantrove
