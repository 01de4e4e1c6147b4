#include "capture/linux/kwinwindows.h"

#include "capture/linux/kwinscript.h"

#include <QThread>
#include <QtGlobal>

namespace lantrove {

namespace {

// A script's run takes some 20 ms; a KWin that hangs holds the click no
// longer than this.
constexpr std::chrono::milliseconds kScriptBound{1500};
constexpr int kActivationAttempts = 3;
constexpr std::chrono::milliseconds kActivationSettle{100};

} // namespace

std::optional<std::vector<CompositorWindow>> KWinWindows::windows()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::nullopt;
    const std::optional<QString> reply = runKWinScript(kwinListingScript(), kScriptBound);
    if (!reply)
        return std::nullopt;
    std::vector<KWinWindow> listed = kwinWindowsOfReply(reply->toUtf8());
    std::vector<CompositorWindow> windows;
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
    }
    if (internalId.isEmpty())
        return;
    // KWin may give the activation back to the window clicked a moment
    // before (the program's own, whose button started the capture): asked
    // again while another window is active.
    for (int attempt = 0; attempt < kActivationAttempts; ++attempt) {
        runKWinScript(kwinActivationScript(internalId), kScriptBound);
        QThread::msleep(kActivationSettle.count());
        if (runKWinScript(kwinActiveWindowScript(), kScriptBound) == internalId)
            return;
    }
}

} // namespace lantrove
