#include "capture/linux/windowusedlast.h"

#include <cstring>

namespace lantrove {

namespace {

// The protocol's value for an activated window.
constexpr quint32 kActivatedState = 2;

} // namespace

bool statesHoldActivated(const QByteArray &states)
{
    for (qsizetype at = 0; at + qsizetype(sizeof(quint32)) <= states.size(); at += sizeof(quint32)) {
        quint32 state = 0;
        std::memcpy(&state, states.constData() + at, sizeof state);
        if (state == kActivatedState)
            return true;
    }
    return false;
}

WindowUsedLast browserWindowUsedLast(const std::vector<CompositorWindow> &windows,
                                     const std::vector<BrowserWindow> &x11Windows)
{
    WindowUsedLast used;
    int browsers = 0;
    for (const CompositorWindow &window : windows) {
        const std::optional<BrowserFamily> family = browserFamilyOfClass(window.appId);
        if (!family)
            continue;
        ++browsers;
        if (browsers == 1 || window.activatedOrder > used.window.activatedOrder) {
            used.window = window;
            used.family = *family;
        }
    }
    if (browsers == 0)
        return used;
    // Windows that were there before the list was read, none activated
    // since: nothing tells which one the user used last.
    if (browsers > 1 && used.window.activatedOrder == 0) {
        used.outcome = WindowUsedLast::Outcome::unknown;
        return used;
    }
    used.outcome = WindowUsedLast::Outcome::found;
    for (const BrowserWindow &x11Window : x11Windows) {
        if (x11Window.family == used.family && x11Window.title == used.window.title) {
            used.x11Window = x11Window;
            break;
        }
    }
    return used;
}

} // namespace lantrove
