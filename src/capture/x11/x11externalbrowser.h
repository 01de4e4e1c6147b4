#pragma once

#include "capture/externalbrowser.h"

namespace lantrove {

// A Chromium-family browser on the X11 desktop.
class X11ExternalBrowser : public ExternalBrowser {
public:
    bool findAndRaise() override;
    QString windowInformation() override;
};

} // namespace lantrove
