#include "capture/kwin/kwinwindowlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace lantrove {

QString kwinListingScript()
{
    // An XWayland window has an X window id; a native one has none. The
    // stacking order rises towards the top: at a click in the program, its
    // own window is topmost and the one used before it is next.
    return QStringLiteral(R"(
reply(JSON.stringify(workspace.clientList().filter(w => w.normalWindow).map(w => ({
    windowClass: String(w.resourceClass || w.desktopFileName || ""),
    caption: String(w.caption),
    pid: Number(w.pid) || 0,
    x11Id: typeof w.windowId === "number" ? w.windowId : 0,
    id: String(w.internalId),
    stacking: Number(w.stackingOrder)
}))));
)");
}

QString kwinActivationScript(const QString &internalId)
{
    // The id is checked before it enters the script's text.
    static const QRegularExpression uuid(QStringLiteral("^\\{[0-9a-fA-F-]{36}\\}$"));
    const QString id = uuid.match(internalId).hasMatch() ? internalId : QString();
    return QStringLiteral(R"(
for (const w of workspace.clientList()) {
    if (String(w.internalId) === "%1")
        workspace.activeClient = w;
}
reply("done");
)").arg(id);
}

QString kwinActiveWindowScript()
{
    return QStringLiteral(R"(
reply(workspace.activeClient ? String(workspace.activeClient.internalId) : "");
)");
}

std::vector<KWinWindow> kwinWindowsOfReply(const QByteArray &json)
{
    std::vector<KWinWindow> windows;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return windows;
    quint32 key = 1;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue stacking = entry.value(u"stacking");
        const QString id = entry.value(u"id").toString();
        const QString windowClass = entry.value(u"windowClass").toString();
        if (!stacking.isDouble() || stacking.toDouble() < 0 || id.isEmpty() || windowClass.isEmpty())
            continue;
        KWinWindow window;
        window.internalId = id;
        window.shown.key = key++;
        window.shown.appId = windowClass;
        window.shown.title = entry.value(u"caption").toString();
        window.shown.activatedOrder = quint64(stacking.toDouble()) + 1;
        window.shown.pid = qint64(std::max(0.0, entry.value(u"pid").toDouble()));
        const double x11Id = entry.value(u"x11Id").toDouble();
        window.shown.x11Id = x11Id > 0 && x11Id <= 0xffffffff ? quint32(x11Id) : 0;
        windows.push_back(std::move(window));
    }
    return windows;
}

} // namespace lantrove
