#include "capture/kwin/kwinscript.h"

#include "capture/linux/dbuscall.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <unistd.h>

namespace lantrove {

namespace {

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScriptingPath = QStringLiteral("/Scripting");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
const QString kScript = QStringLiteral("org.kde.kwin.Script");
const QString kReplyInterface = QStringLiteral("org.lantrove.KWinScriptReply");
const QString kReplyMethod = QStringLiteral("reply");
// The unload is asked even when the run took all its time: nothing is left
// in KWin.
constexpr int kUnloadTimeoutMs = 500;

std::atomic<quint32> runsStarted{0};

// Where the script's reply arrives: a call from KWin, and from it alone.
class ReplyObject : public QDBusVirtualObject {
public:
    ReplyObject(QString sender, QEventLoop &loop) : sender_(std::move(sender)), loop_(&loop) {}

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != kReplyMethod || message.service() != sender_ || message.arguments().isEmpty())
            return false;
        connection.send(message.createReply());
        {
            const QMutexLocker lock(&mutex_);
            if (!reply_)
                reply_ = message.arguments().first().toString();
        }
        // Delivered on the bus's thread or on ours: the loop is left on ours.
        QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        return true;
    }

    QString introspect(const QString &) const override { return {}; }

    std::optional<QString> reply() const
    {
        const QMutexLocker lock(&mutex_);
        return reply_;
    }

private:
    const QString sender_;
    QEventLoop *loop_;
    mutable QMutex mutex_;
    std::optional<QString> reply_;
};

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// On a thread of its own, whose event loop receives the reply whichever
// thread asked.
std::optional<QString> runHere(const QString &body, QDeadlineTimer deadline)
{
    const quint32 run = ++runsStarted;
    // A connection of its own: the shared one delivers nothing until the
    // window's event loop runs, and the first capture comes before it.
    const QString connectionName = QStringLiteral("lantrove-kwin-script-%1").arg(run);
    const auto disconnect = qScopeGuard([&] { QDBusConnection::disconnectFromBus(connectionName); });
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    if (!bus.isConnected())
        return std::nullopt;
    const std::optional<QVariant> owner =
        firstAnswer(callAndWait(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"), {kKWin},
                                int(deadline.remainingTime())));
    if (!owner)
        return std::nullopt;
    const QString kwin = owner->toString();

    const QString objectPath = QStringLiteral("/org/lantrove/KWinScript%1").arg(run);
    const QString pluginName = QStringLiteral("lantrove-%1-%2").arg(::getpid()).arg(run);
    QTemporaryDir folder; // 0700: no one else reads or swaps the script
    if (!folder.isValid())
        return std::nullopt;
    const QString file = folder.filePath(QStringLiteral("script.js"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return std::nullopt;
        const QString reply = QStringLiteral("function reply(text) { callDBus(%1, %2, %3, %4, String(text)); }\n")
                                  .arg(quoted(bus.baseService()), quoted(objectPath), quoted(kReplyInterface),
                                       quoted(kReplyMethod));
        if (out.write((reply + body).toUtf8()) < 0 || !out.flush())
            return std::nullopt;
    }

    QEventLoop loop;
    ReplyObject object(kwin, loop);
    if (!bus.registerVirtualObject(objectPath, &object, QDBusConnection::SingleNode))
        return std::nullopt;
    const std::optional<QVariant> loaded = firstAnswer(callAndWait(
        bus, kKWin, kScriptingPath, kScripting, QStringLiteral("loadScript"), {file, pluginName},
        int(deadline.remainingTime())));
    if (loaded && loaded->toInt() >= 0) {
        const int id = loaded->toInt();
        // KWin 5 shows a loaded script at /ID, later ones under /Scripting.
        for (const QString &path : {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
            if (callAndWait(bus, kKWin, path, kScript, QStringLiteral("run"), {}, int(deadline.remainingTime())).type() ==
                QDBusMessage::ReplyMessage)
                break;
        }
        if (!object.reply() && !deadline.hasExpired()) {
            QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // Asked whatever came of the load: a script loaded late is not left.
    callAndWait(bus, kKWin, kScriptingPath, kScripting, QStringLiteral("unloadScript"), {pluginName}, kUnloadTimeoutMs);
    bus.unregisterObject(objectPath);
    return object.reply();
}

} // namespace

std::optional<QString> runKWinScript(const QString &body, std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    std::optional<QString> reply;
    QThread *thread = QThread::create([&] { reply = runHere(body, deadline); });
    thread->start();
    // Each of its waits is bounded by the deadline or the unload's timeout.
    thread->wait();
    delete thread;
    return reply;
}

} // namespace lantrove
