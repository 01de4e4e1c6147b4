#include "capture/gnome/gnomewindowlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace lantrove {

namespace {

// A whole number in range, else none.
template <typename T>
std::optional<T> whole(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > double(std::numeric_limits<T>::max()) || number != double(qint64(number)))
        return std::nullopt;
    return T(number);
}

} // namespace

std::vector<DesktopWindow> gnomeWindowsOfReply(const QByteArray &json)
{
    std::vector<DesktopWindow> windows;
    if (json.size() > kMaxGnomeListBytes)
        return windows;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return windows;
    for (const QJsonValue &entry : document.array()) {
        if (windows.size() >= kMaxGnomeWindows)
            break;
        const QJsonObject object = entry.toObject();
        const std::optional<quint32> id = whole<quint32>(object.value(u"id"));
        const std::optional<qint64> pid = whole<qint64>(object.value(u"pid"));
        const std::optional<quint64> order = whole<quint64>(object.value(u"order"));
        const std::optional<quint32> x11 = whole<quint32>(object.value(u"x11"));
        if (!id || *id == 0 || !pid || !order || !x11 || !object.value(u"title").isString())
            continue;
        DesktopWindow window;
        window.key = *id;
        window.title = object.value(u"title").toString();
        // The X class for an X window; a native one's app id, which mutter
        // also gives as its class.
        const QString windowClass = object.value(u"class").toString();
        window.appId = windowClass.isEmpty() ? object.value(u"appId").toString() : windowClass;
        window.activatedOrder = *order;
        window.pid = *pid;
        window.x11Id = object.value(u"xwayland").toBool() ? *x11 : 0;
        // The wall clock's milliseconds of its last change; none from an
        // earlier extension.
        if (const std::optional<qint64> changed = whole<qint64>(object.value(u"changed")); changed && *changed > 0)
            window.lastChange = QDateTime::fromMSecsSinceEpoch(*changed, Qt::UTC);
        windows.push_back(std::move(window));
    }
    return windows;
}

} // namespace lantrove
