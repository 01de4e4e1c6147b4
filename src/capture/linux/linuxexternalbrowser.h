#pragma once

#include "capture/externalbrowser.h"

namespace lantrove {

// A Chromium-family browser on the X11 desktop.
class LinuxExternalBrowser : public ExternalBrowser {
public:
    bool findAndRaise() override;
    QString windowInformation() override;
};

} // namespace lantrove
