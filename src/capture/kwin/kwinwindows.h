#pragma once

#include "capture/kwin/kwinwindowlist.h"

#include <mutex>
#include <optional>
#include <vector>

namespace lantrove {

// The windows of KWin, KDE's compositor, which lists them to its scripts
// only: each reading loads a script in KWin and unloads it at once. On
// Wayland only; X11 shows its windows to everyone.
class KWinWindows : public DesktopWindows {
public:
    // The windows KWin shows now, native and XWayland ones, their order of
    // use its stacking order; none off Wayland or when KWin does not
    // answer. From any thread.
    std::optional<std::vector<DesktopWindow>> windows() override;
    // Asks KWin to activate the window of the last reading with this key.
    void activate(quint32 key) override;
    // KWin may give the activation back to the window clicked a moment
    // before (the program's own, whose button started the capture): looks
    // again a moment later, and asks again while another window is active.
    // Waits: from a thread other than the window's.
    void confirmActivation() override;

private:
    std::mutex mutex_;
    std::vector<KWinWindow> listed_;
    QString activated_; // KWin's id of the window asked for, until confirmed
};

} // namespace lantrove
