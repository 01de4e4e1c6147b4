#include "capture/gnome/gnomeextension.h"

#include "capture/gnome/gnomebus.h"
#include "capture/gnome/gnomewindows.h"
#include "capture/linux/dbuscall.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QVariantMap>

namespace lantrove {

namespace {

constexpr int kCallTimeoutMs = 1000;
// The shell loads an extension it enables within a few tenths of a second.
constexpr std::chrono::milliseconds kEnableWait{3000};

// The shell's own states of an extension.
constexpr int kStateEnabled = 1;
constexpr int kStateDisabled = 2;
constexpr int kStateInitialized = 6;

QDBusMessage callShell(const QString &method, const QVariantList &arguments)
{
    return callAndWait(QDBusConnection::sessionBus(), kShellService, kShellPath, kShellExtensions, method,
                       arguments, kCallTimeoutMs);
}

QDBusMessage shellProperty(const QString &method, const QVariantList &arguments)
{
    return callAndWait(QDBusConnection::sessionBus(), kShellService, kShellPath,
                       QStringLiteral("org.freedesktop.DBus.Properties"), method, arguments, kCallTimeoutMs);
}

bool installedOnDisk()
{
    for (const QString &folder : gnomeExtensionFolders()) {
        if (QFileInfo(folder + QStringLiteral("/metadata.json")).isFile())
            return true;
    }
    return false;
}

} // namespace

QStringList gnomeExtensionFolders()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    for (const QString &data : QStringList{dataHome} + dataDirs.split(u':', Qt::SkipEmptyParts))
        folders.append(data + QStringLiteral("/gnome-shell/extensions/") + kGnomeExtensionUuid);
    return folders;
}

GnomeExtensionState gnomeExtensionState()
{
    const QDBusMessage reply = callShell(QStringLiteral("GetExtensionInfo"), {kGnomeExtensionUuid});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return GnomeExtensionState::noShell;
    QVariantMap info;
    reply.arguments().first().value<QDBusArgument>() >> info;
    if (info.isEmpty())
        return installedOnDisk() ? GnomeExtensionState::needsLogin : GnomeExtensionState::absent;
    switch (int(info.value(QStringLiteral("state")).toDouble())) {
    case kStateEnabled:
        // Enabled but not answering: broken, or another shell's.
        return gnomeWindowListAnswers() ? GnomeExtensionState::enabled : GnomeExtensionState::absent;
    case kStateDisabled:
    case kStateInitialized:
        return GnomeExtensionState::disabled;
    default:
        return GnomeExtensionState::absent;
    }
}

bool enableGnomeExtension()
{
    const QDBusMessage enabled = shellProperty(
        QStringLiteral("Get"), {kShellExtensions, QStringLiteral("UserExtensionsEnabled")});
    if (enabled.type() == QDBusMessage::ReplyMessage && !enabled.arguments().isEmpty() &&
        !enabled.arguments().first().value<QDBusVariant>().variant().toBool())
        shellProperty(QStringLiteral("Set"), {kShellExtensions, QStringLiteral("UserExtensionsEnabled"),
                                              QVariant::fromValue(QDBusVariant(true))});
    const QDBusMessage reply = callShell(QStringLiteral("EnableExtension"), {kGnomeExtensionUuid});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    const QDeadlineTimer deadline(kEnableWait);
    while (!gnomeWindowListAnswers()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace lantrove
