#include "capture/linux/unlistedbrowser.h"

namespace lantrove {

UnlistedChoice onlyUnlistedBrowser(const UnlistedBrowsers &browsers)
{
    const std::size_t count = browsers.x11Windows.size() + browsers.nativeProcesses.size();
    if (count == 0)
        return {};
    if (count > 1)
        return {std::nullopt, true};
    return {browsers.x11Windows.empty() ? browsers.nativeProcesses.front() : browsers.x11Windows.front(), false};
}

} // namespace lantrove
