#include "capture/linux/windowusedlast.h"


namespace lantrove {

namespace {

std::optional<BrowserWindow> x11WindowOf(const DesktopWindow &window, BrowserFamily family,
                                         const std::vector<BrowserWindow> &x11Windows)
{
    // The compositor names the X window; its process is the one the X
    // window itself names, checked against this machine, not the
    // compositor's copy of it. Without that window, none.
    if (window.x11Id != 0) {
        for (const BrowserWindow &x11Window : x11Windows) {
            if (x11Window.id == window.x11Id)
                return x11Window;
        }
        return BrowserWindow{window.x11Id, 0, family, window.title, {}};
    }
    for (const BrowserWindow &x11Window : x11Windows) {
        if (x11Window.family == family && x11Window.title == window.title)
            return x11Window;
    }
    return std::nullopt;
}

} // namespace

WindowUsedLast browserWindowUsedLast(const std::vector<DesktopWindow> &windows,
                                     const std::vector<BrowserWindow> &x11Windows)
{
    WindowUsedLast used;
    int browsers = 0;
    bool oneFamily = true;
    bool allNative = true;
    for (const DesktopWindow &window : windows) {
        const std::optional<BrowserFamily> family = browserFamilyOfClass(window.appId);
        if (!family)
            continue;
        ++browsers;
        oneFamily = oneFamily && (browsers == 1 || *family == used.family);
        allNative = allNative && !x11WindowOf(window, *family, x11Windows);
        if (browsers == 1 || window.activatedOrder > used.window.activatedOrder) {
            used.window = window;
            used.family = *family;
        }
    }
    if (browsers == 0)
        return used;
    // Windows that were there before the list was read, none activated
    // since: the compositor does not tell which one the user used last.
    if (browsers > 1 && used.window.activatedOrder == 0) {
        used.outcome = oneFamily && allNative ? WindowUsedLast::Outcome::oneFamily : WindowUsedLast::Outcome::unknown;
        used.window = {};
        return used;
    }
    used.outcome = WindowUsedLast::Outcome::found;
    used.x11Window = x11WindowOf(used.window, used.family, x11Windows);
    return used;
}

} // namespace lantrove
