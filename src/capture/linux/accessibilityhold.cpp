#include "capture/linux/accessibilityhold.h"

#include "capture/linux/accessibilitystatus.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace lantrove {

namespace {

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
    const std::optional<bool> enabled = accessibilitySwitch(QStringLiteral("IsEnabled"));
    if (!enabled)
        return;
    if (*enabled) {
        // On: a screen reader's, another copy's, or ours from a run that was
        // killed, which this run then ends.
        turnedOn_ = QFile::exists(note_) && !heldByARunningCopy(note_) &&
                    !accessibilitySwitch(QStringLiteral("ScreenReaderEnabled")).value_or(true);
    } else {
        turnedOn_ = setAccessibilityEnabled(true);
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
    if (!accessibilitySwitch(QStringLiteral("ScreenReaderEnabled")).value_or(true))
        setAccessibilityEnabled(false);
}

} // namespace lantrove
