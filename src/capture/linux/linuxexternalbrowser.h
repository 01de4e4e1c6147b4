#pragma once

#include "capture/externalbrowser.h"
#include "capture/linux/browserwindow.h"
#include "capture/linux/compositorwindows.h"
#include "capture/linux/kwinwindows.h"

#include <functional>
#include <optional>
#include <vector>

namespace lantrove {

// The browser the user runs on a Linux desktop, as they run it: a window of
// the Chromium family or of Firefox, found on X11 or in a Wayland
// compositor's list of windows (wlroots' or KWin's; else, on Wayland, its
// process), its shown page read from what that browser offers: its
// debugging endpoint when it has one, else its session file or session
// store.
class LinuxExternalBrowser : public ExternalBrowser {
public:
    // What is found when findAndRaise() is asked: a window, or why none can
    // be told.
    struct Found {
        std::optional<BrowserWindow> window;
        ReadProblem problem = ReadProblem::none;
    };

    bool findAndRaise() override;
    QString windowInformation() override;
    ReadProblem lastProblem() const override { return problem_; }

private:
    std::optional<Found> findBrowser(Raise raise);
    // The browser window used last among a compositor's windows, activated
    // with Raise::yes.
    std::optional<Found> foundAmong(const std::vector<CompositorWindow> &windows, Raise raise,
                                    const std::function<void(quint32)> &activate);

    ReadProblem problem_ = ReadProblem::none;
    // Watched from the start: the order in which the user activated windows.
    CompositorWindows compositor_;
    // Asked at each search where the above is not available.
    KWinWindows kwin_;
    // What findAndRaise() found, for the windowInformation() that follows it.
    std::optional<Found> raised_;
};

} // namespace lantrove
