#include "capture/linux/accessibilityhold.h"

#include "capture/linux/dbuscall.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace lantrove {

namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kCallTimeoutMs = 1000;

std::optional<bool> status(const QString &name)
{
    const std::optional<QVariant> answer =
        firstAnswer(callAndWait(QDBusConnection::sessionBus(), kBusService, kBusPath, kProperties,
                                QStringLiteral("Get"), {kStatus, name}, kCallTimeoutMs));
    if (!answer)
        return std::nullopt;
    return answer->value<QDBusVariant>().variant().toBool();
}

bool setEnabled(bool on)
{
    return callAndWait(QDBusConnection::sessionBus(), kBusService, kBusPath, kProperties, QStringLiteral("Set"),
                       {kStatus, QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(on))},
                       kCallTimeoutMs)
               .type() == QDBusMessage::ReplyMessage;
}

// Whether the note names a program of ours that still runs.
bool heldByARunningCopy(const QString &note)
{
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    return ok && pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QString AccessibilityHold::notePath(const QString &runtimeFolder)
{
    return QDir(runtimeFolder).filePath(QStringLiteral("lantrove-accessibility-on"));
}

AccessibilityHold::AccessibilityHold(bool wanted)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!wanted || runtime.isEmpty() || !QDBusConnection::sessionBus().isConnected())
        return;
    note_ = notePath(runtime);
    starting_ = std::thread([this] { begin(); });
}

void AccessibilityHold::begin()
{
    const std::optional<bool> enabled = status(QStringLiteral("IsEnabled"));
    if (!enabled)
        return;
    if (*enabled) {
        // On: a screen reader's, another copy's, or ours from a run that was
        // killed, which this run then ends.
        turnedOn_ = QFile::exists(note_) && !heldByARunningCopy(note_) &&
                    !status(QStringLiteral("ScreenReaderEnabled")).value_or(true);
    } else {
        turnedOn_ = setEnabled(true);
    }
    if (turnedOn_) {
        QSaveFile note(note_);
        if (note.open(QIODevice::WriteOnly)) {
            note.write(QByteArray::number(qint64(::getpid())));
            note.commit();
        }
    }
}

AccessibilityHold::~AccessibilityHold()
{
    if (starting_.joinable())
        starting_.join();
    if (!turnedOn_)
        return;
    // A screen reader started meanwhile keeps it.
    QFile::remove(note_);
    if (!status(QStringLiteral("ScreenReaderEnabled")).value_or(true))
        setEnabled(false);
}

} // namespace lantrove
