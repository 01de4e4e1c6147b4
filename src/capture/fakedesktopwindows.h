#pragma once

#include "capture/desktopwindows.h"

namespace lantrove {

// A desktop of the tests: the windows it is given, and the activations asked.
class FakeDesktopWindows : public DesktopWindows {
public:
    std::optional<std::vector<DesktopWindow>> listed;
    std::vector<quint32> activated;

    std::optional<std::vector<DesktopWindow>> windows() override { return listed; }
    void activate(quint32 key) override { activated.push_back(key); }
};

} // namespace lantrove
