#pragma once

#include "capture/shownpage.h"

#include <QString>

namespace lantrove {

// The running external browser, as the capture needs it. A backend finds the
// browser's main window and asks it for the address it shows.
class ExternalBrowser {
public:
    virtual ~ExternalBrowser() = default;

    // Finds the browser's main window and brings it to the front; whether one
    // was found.
    virtual bool findAndRaise() = 0;

    // The information of the browser's last active window: a double quote, the
    // address, a double quote, a comma, then further quoted fields (the page
    // title). Empty when there is none.
    virtual QString windowInformation() = 0;

    // Why the last windowInformation() was empty although the window was
    // found; none when it was not empty.
    virtual ReadProblem lastProblem() const { return ReadProblem::none; }

    // Enables what the desktop needs to tell the window used last, after the
    // user agreed (desktopHelperDisabled); whether it now tells. Waits a
    // moment: from a thread other than the window's.
    virtual bool enableDesktopHelper() { return false; }
};

} // namespace lantrove
