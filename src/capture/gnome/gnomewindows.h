#pragma once

#include "capture/desktopwindows.h"

namespace lantrove {

// The windows of GNOME Shell, which lists them to none but its own parts:
// the program's own extension tells them on the session bus, each with the
// order of its last activation. None where the extension does not answer.
class GnomeWindows : public DesktopWindows {
public:
    std::optional<std::vector<DesktopWindow>> windows() override;
    void activate(quint32 key) override;
};

// Whether the extension answers on the session bus, from the shell itself.
bool gnomeWindowListAnswers();

} // namespace lantrove
