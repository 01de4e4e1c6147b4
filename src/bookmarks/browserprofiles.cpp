#include "bookmarks/browserprofiles.h"

#include "capture/linux/chromiumprofile.h"
#include "capture/linux/processfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace lantrove {

namespace {

// Larger than any profile list or browser state file: a bigger one is skipped.
constexpr qint64 kMaxStateBytes = 8 * 1024 * 1024;

// The sections of profiles.ini, as Firefox writes it.
void addFirefoxProfiles(const QString &rootPath, std::vector<BrowserProfile> &found)
{
    const QDir root(rootPath);
    const QFileInfo list(root.filePath(QStringLiteral("profiles.ini")));
    if (!list.isFile() || list.size() > kMaxStateBytes)
        return;
    QSettings ini(list.filePath(), QSettings::IniFormat);
    for (const QString &group : ini.childGroups()) {
        if (!group.startsWith(u"Profile"))
            continue;
        ini.beginGroup(group);
        const QString path = ini.value(QStringLiteral("Path")).toString();
        const bool relative = ini.value(QStringLiteral("IsRelative")).toString() == u"1";
        const QString name = ini.value(QStringLiteral("Name")).toString();
        ini.endGroup();
        if (path.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(relative ? root.filePath(path) : path);
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("places.sqlite"))).isFile())
            found.push_back({BrowserProfile::Kind::firefox, QStringLiteral("Firefox"),
                             name.isEmpty() ? QFileInfo(folder).fileName() : name, folder});
    }
}

// The names the browser gives its profiles, by folder, from its Local State.
QJsonObject chromiumProfileNames(const QDir &userData)
{
    QFile state(userData.filePath(QStringLiteral("Local State")));
    if (!state.open(QIODevice::ReadOnly) || state.size() > kMaxStateBytes)
        return {};
    return QJsonDocument::fromJson(state.readAll())
        .object()
        .value(u"profile")
        .toObject()
        .value(u"info_cache")
        .toObject();
}

void addChromiumProfiles(const QString &browser, const QString &userDataPath,
                         std::vector<BrowserProfile> &found)
{
    const QDir userData(userDataPath);
    if (userDataPath.isEmpty() || !userData.exists())
        return;
    const QJsonObject names = chromiumProfileNames(userData);
    QStringList folders = userData.entryList({QStringLiteral("Default"), QStringLiteral("Profile *")},
                                             QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : std::as_const(folders)) {
        if (!QFileInfo(userData.filePath(folder + QStringLiteral("/Bookmarks"))).isFile())
            continue;
        const QString name = names.value(folder).toObject().value(u"name").toString();
        found.push_back({BrowserProfile::Kind::chromium, browser, name.isEmpty() ? folder : name,
                         userData.filePath(folder)});
    }
}

} // namespace

std::vector<BrowserProfile> findBrowserProfiles(const QStringList &environment)
{
    std::vector<BrowserProfile> found;
    const QString home = environmentValue(environment, QStringLiteral("HOME"));
    if (!home.isEmpty()) {
        const QDir dir(home);
        for (const char *root : {".mozilla/firefox", ".config/mozilla/firefox",
                                 "snap/firefox/common/.mozilla/firefox",
                                 ".var/app/org.mozilla.firefox/.mozilla/firefox"})
            addFirefoxProfiles(dir.filePath(QString::fromLatin1(root)), found);
    }
    // Each brand by the name of its program, as the capture finds its folder.
    const std::pair<const char *, const char *> brands[] = {
        {"Chromium", "chromium"}, {"Google Chrome", "chrome"}, {"Microsoft Edge", "msedge"},
        {"Brave", "brave"},       {"Vivaldi", "vivaldi"},
    };
    for (const auto &[browser, program] : brands)
        addChromiumProfiles(QString::fromLatin1(browser),
                            defaultUserDataFolder(QString::fromLatin1(program), environment), found);
    return found;
}

} // namespace lantrove
