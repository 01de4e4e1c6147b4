#include "capture/gnome/gnomewindows.h"

#include "capture/gnome/gnomebus.h"
#include "capture/gnome/gnomewindowlist.h"
#include "capture/linux/dbuscall.h"

namespace lantrove {

namespace {

// The shell answers in milliseconds; one that hangs holds the click no longer.
constexpr int kCallTimeoutMs = 1000;

std::optional<QVariant> askExtension(const QString &method, const QVariantList &arguments = {})
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Only the shell may answer for its windows: another program that took
    // the name is not asked.
    if (!extensionIsTheShells(bus))
        return std::nullopt;
    return firstAnswer(
        callAndWait(bus, kWindowsService, kWindowsPath, kWindowsInterface, method, arguments, kCallTimeoutMs));
}

} // namespace

std::optional<std::vector<DesktopWindow>> GnomeWindows::windows()
{
    const std::optional<QVariant> reply = askExtension(QStringLiteral("List"));
    if (!reply || reply->typeId() != QMetaType::QString)
        return std::nullopt;
    return gnomeWindowsOfReply(reply->toString().toUtf8());
}

void GnomeWindows::activate(quint32 key)
{
    askExtension(QStringLiteral("Activate"), {QVariant::fromValue(key)});
}

bool gnomeWindowListAnswers()
{
    const std::optional<QVariant> version = askExtension(QStringLiteral("Version"));
    return version && version->toUInt() >= 1;
}

} // namespace lantrove
