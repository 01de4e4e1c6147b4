#pragma once

#include "capture/desktopwindows.h"
#include "capture/externalbrowser.h"
#include "capture/linux/accessibilityhold.h"
#include "capture/linux/browserwindow.h"

#include <memory>
#include <optional>
#include <vector>

namespace lantrove {

// The browser the user runs on a Linux desktop, as they run it: a window of
// the Chromium family or of Firefox, found in the desktop's list of windows
// (X11's, wlroots', KWin's, GNOME's through the program's extension; else,
// on Wayland, its process), its shown page read from what that browser
// offers: its debugging endpoint when it has one, the accessibility bus,
// else its session file or session store.
class LinuxExternalBrowser : public ExternalBrowser {
public:
    // What is found when findAndRaise() is asked: a window, or why none can
    // be told.
    struct Found {
        std::optional<BrowserWindow> window;
        ReadProblem problem = ReadProblem::none;
    };

    // On the desktops of this machine.
    LinuxExternalBrowser();
    // On these desktops, asked in this order (the tests').
    explicit LinuxExternalBrowser(std::vector<DesktopWindows *> desktops);

    bool findAndRaise() override;
    QString windowInformation() override;
    ReadProblem lastProblem() const override { return problem_; }
    bool enableDesktopHelper() override;

private:
    std::optional<Found> findBrowser(Raise raise);
    // The browser window used last among a desktop's windows, activated
    // with Raise::yes.
    std::optional<Found> foundAmong(const std::vector<DesktopWindow> &windows, Raise raise, DesktopWindows &desktop);

    ReadProblem problem_ = ReadProblem::none;
    std::vector<std::unique_ptr<DesktopWindows>> owned_;
    // In the order they are asked: the first that lists its windows decides.
    std::vector<DesktopWindows *> desktops_;
    // The desktop that activated the window found, until the read.
    DesktopWindows *activatedBy_ = nullptr;
    // What findAndRaise() found, for the windowInformation() that follows it.
    std::optional<Found> raised_;
    AccessibilityHold accessibility_;
};

} // namespace lantrove
