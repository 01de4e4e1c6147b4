#include "capture/linux/accessibilitybus.h"

#include "capture/linux/dbuscall.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

#include <utility>

namespace lantrove {

namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kDocument = QStringLiteral("org.a11y.atspi.Document");
// A frame "embeds" the document of its shown tab.
constexpr uint kRelationEmbeds = 13;
// Each call waits this long at most: a browser that hangs does not hold
// the capture.
constexpr int kCallTimeoutMs = 500;

struct Object {
    QString service;
    QString path;
};

QDBusMessage call(const QDBusConnection &bus, const Object &object, const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    return callAndWait(bus, object.service, object.path, interface, method, arguments, kCallTimeoutMs);
}

QVariant property(const QDBusConnection &bus, const Object &object, const QString &interface, const QString &name)
{
    const std::optional<QVariant> answer =
        firstAnswer(call(bus, object, kProperties, QStringLiteral("Get"), {interface, name}));
    return answer ? answer->value<QDBusVariant>().variant() : QVariant();
}

Object readObject(const QDBusArgument &argument)
{
    Object object;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> object.service >> path;
    argument.endStructure();
    object.path = path.path();
    return object;
}

std::vector<Object> children(const QDBusConnection &bus, const Object &object)
{
    std::vector<Object> found;
    const std::optional<QVariant> answer = firstAnswer(call(bus, object, kAccessible, QStringLiteral("GetChildren")));
    if (!answer)
        return found;
    const QDBusArgument argument = answer->value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(so)"))
        return found;
    argument.beginArray();
    while (!argument.atEnd())
        found.push_back(readObject(argument));
    argument.endArray();
    return found;
}

std::optional<Object> embeddedDocument(const QDBusConnection &bus, const Object &frame)
{
    const std::optional<QVariant> answer = firstAnswer(call(bus, frame, kAccessible, QStringLiteral("GetRelationSet")));
    if (!answer)
        return std::nullopt;
    const QDBusArgument argument = answer->value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(ua(so))"))
        return std::nullopt;
    std::optional<Object> document;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint type = 0;
        argument.beginStructure();
        argument >> type;
        argument.beginArray();
        while (!argument.atEnd()) {
            const Object target = readObject(argument);
            if (type == kRelationEmbeds && !document)
                document = target;
        }
        argument.endArray();
        argument.endStructure();
    }
    argument.endArray();
    return document;
}

std::vector<AccessibleWindow> windowsOf(const QDBusConnection &bus, const Object &application)
{
    std::vector<AccessibleWindow> windows;
    for (const Object &frame : children(bus, application)) {
        const std::optional<Object> document = embeddedDocument(bus, frame);
        if (!document)
            continue;
        const std::optional<QVariant> address = firstAnswer(
            call(bus, *document, kDocument, QStringLiteral("GetAttributeValue"), {QStringLiteral("DocURL")}));
        if (!address)
            continue;
        AccessibleWindow window;
        window.title = property(bus, frame, kAccessible, QStringLiteral("Name")).toString();
        window.page.url = address->toString();
        window.page.title = property(bus, *document, kAccessible, QStringLiteral("Name")).toString();
        if (!window.page.url.isEmpty())
            windows.push_back(std::move(window));
    }
    return windows;
}

std::optional<Object> applicationOf(const QDBusConnection &bus, qint64 pid)
{
    for (const Object &application : children(bus, {kRegistry, kRootPath})) {
        const QDBusReply<uint> owner = bus.interface()->servicePid(application.service);
        if (owner.isValid() && qint64(owner.value()) == pid)
            return application;
    }
    return std::nullopt;
}

// The bus turned on for one read, and off again as the read ends, unless
// it was on already.
class EnabledForRead {
public:
    explicit EnabledForRead(const QDBusConnection &session) : session_(session)
    {
        const QVariant enabled = property(session_, {kBusService, kBusPath}, kStatus, QStringLiteral("IsEnabled"));
        if (!enabled.isValid() || enabled.toBool())
            return;
        turnedOn_ = setEnabled(true);
    }
    bool turnedOn() const { return turnedOn_; }
    ~EnabledForRead()
    {
        if (turnedOn_)
            setEnabled(false);
    }
    EnabledForRead(const EnabledForRead &) = delete;
    EnabledForRead &operator=(const EnabledForRead &) = delete;

private:
    bool setEnabled(bool on)
    {
        const QDBusMessage reply = call(session_, {kBusService, kBusPath}, kProperties, QStringLiteral("Set"),
                                        {kStatus, QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(on))});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    QDBusConnection session_;
    bool turnedOn_ = false;
};

} // namespace

AccessibleReading accessibleShownPage(qint64 pid, const QString &windowTitle, std::chrono::milliseconds wait)
{
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected() || pid <= 0)
        return {};
    const std::optional<QVariant> address =
        firstAnswer(call(session, {kBusService, kBusPath}, kBusService, QStringLiteral("GetAddress")));
    if (!address)
        return {};

    const QString name = QStringLiteral("lantrove-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    AccessibleReading reading;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(address->toString(), name);
        if (bus.isConnected()) {
            const EnabledForRead enabled(session);
            // A browser exports its windows a moment after the bus is
            // enabled, and its documents a moment after them.
            const QDeadlineTimer deadline(wait);
            // Just turned on, a browser exports its windows one after the
            // other: without a title to tell them, one window alone is
            // taken only once a second look finds no other.
            const bool untitledFirstExport = enabled.turnedOn() && windowTitle.isEmpty();
            std::optional<ShownPage> seenAlone;
            for (;;) {
                if (const std::optional<Object> application = applicationOf(bus, pid)) {
                    const std::vector<AccessibleWindow> windows = windowsOf(bus, *application);
                    reading.page = accessiblePageOf(windows, windowTitle);
                    if (!windows.empty())
                        reading.windows = int(windows.size());
                }
                if (untitledFirstExport && reading.page && std::exchange(seenAlone, reading.page) != reading.page)
                    reading.page.reset();
                if (reading.page || deadline.hasExpired() || (windowTitle.isEmpty() && reading.windows > 1))
                    break;
                QThread::msleep(untitledFirstExport && seenAlone ? 300 : 50);
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return reading;
}

std::optional<ShownPage> accessiblePageOf(const std::vector<AccessibleWindow> &windows, const QString &windowTitle)
{
    if (windowTitle.isEmpty())
        return windows.size() == 1 ? std::optional(windows.front().page) : std::nullopt;
    std::optional<ShownPage> found;
    for (const AccessibleWindow &window : windows) {
        if (window.title != windowTitle)
            continue;
        // Two windows with one title: which one is shown cannot be told.
        if (found && *found != window.page)
            return std::nullopt;
        found = window.page;
    }
    return found;
}

} // namespace lantrove
