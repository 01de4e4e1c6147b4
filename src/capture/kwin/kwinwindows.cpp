#include "capture/kwin/kwinwindows.h"

#include "capture/kwin/kwinscript.h"

#include <QThread>
#include <QtGlobal>

#include <utility>

namespace lantrove {

namespace {

// A script's run takes a few milliseconds; a KWin that hangs holds the
// click no longer than this.
constexpr std::chrono::milliseconds kScriptBound{1500};
constexpr int kActivationAttempts = 3;
constexpr std::chrono::milliseconds kActivationSettle{100};

} // namespace

std::optional<std::vector<DesktopWindow>> KWinWindows::windows()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::nullopt;
    const std::optional<QString> reply = runKWinScript(kwinListingScript(), kScriptBound);
    if (!reply)
        return std::nullopt;
    std::vector<KWinWindow> listed = kwinWindowsOfReply(reply->toUtf8());
    std::vector<DesktopWindow> windows;
    for (const KWinWindow &window : listed)
        windows.push_back(window.shown);
    const std::lock_guard lock(mutex_);
    listed_ = std::move(listed);
    return windows;
}

void KWinWindows::activate(quint32 key)
{
    QString internalId;
    {
        const std::lock_guard lock(mutex_);
        for (const KWinWindow &window : listed_) {
            if (window.shown.key == key)
                internalId = window.internalId;
        }
        activated_ = internalId;
    }
    if (!internalId.isEmpty())
        runKWinScript(kwinActivationScript(internalId), kScriptBound);
}

void KWinWindows::confirmActivation()
{
    QString internalId;
    {
        const std::lock_guard lock(mutex_);
        internalId = std::exchange(activated_, QString());
    }
    if (internalId.isEmpty())
        return;
    for (int attempt = 0; attempt < kActivationAttempts; ++attempt) {
        QThread::msleep(kActivationSettle.count());
        if (runKWinScript(kwinActiveWindowScript(), kScriptBound) == internalId)
            return;
        runKWinScript(kwinActivationScript(internalId), kScriptBound);
    }
}

} // namespace lantrove
