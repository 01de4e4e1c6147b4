#pragma once

#include "capture/externalbrowser.h"
#include "capture/linux/browserwindow.h"

#include <optional>

namespace lantrove {

// The browser the user runs on a Linux desktop, as they run it: a window of
// the Chromium family or of Firefox, found on X11 (or, on Wayland, its
// process), its shown page read from what that browser offers: its debugging
// endpoint when it has one, else its session file or session store.
class LinuxExternalBrowser : public ExternalBrowser {
public:
    bool findAndRaise() override;
    QString windowInformation() override;
    ReadProblem lastProblem() const override { return problem_; }

private:
    ReadProblem problem_ = ReadProblem::none;
    // The window that findAndRaise() found, for the windowInformation() that
    // follows it.
    std::optional<BrowserWindow> raised_;
};

} // namespace lantrove
