#include "capture/linux/linuxexternalbrowser.h"

#include "capture/linux/accessibilitybus.h"
#include "capture/linux/browserprocess.h"
#include "capture/linux/browserwindow.h"
#include "capture/linux/browserwindowcount.h"
#include "capture/linux/chromiumprofile.h"
#include "capture/linux/devtoolsport.h"
#include "capture/linux/firefoxprofile.h"
#include "capture/linux/processstart.h"
#include "capture/linux/windowusedlast.h"
#include "capture/sources/chromiumshownpage.h"
#include "capture/sources/devtoolsendpoint.h"
#include "capture/sources/firefoxpage.h"

#include <utility>

namespace lantrove {

namespace {

// A few ports at most are asked, each within the endpoint's own bound.
constexpr std::size_t kMaxPortsAsked = 2;
// Firefox exports its windows a moment after the accessibility bus is
// enabled: some 0.1 s, longer the first time in its run.
constexpr std::chrono::milliseconds kAccessibilityWait{2500};

// What the files cannot tell of the window: when its browser started, how
// many windows it shows.
struct ProcessView {
    QDateTime start;
    int windowsOnScreen = -1;
};

ProcessView processView(const BrowserWindow &window)
{
    // A window found on X11 has an id; a browser process found on Wayland has
    // none, and no window count.
    return {processStartTime(window.pid), window.id != 0 ? browserWindowsOfProcess(window.pid) : -1};
}

PageReading chromiumPage(const BrowserWindow &window)
{
    const std::vector<quint16> ports = devToolsPortsOfProcess(window.pid);
    for (std::size_t i = 0; i < ports.size() && i < kMaxPortsAsked; ++i) {
        if (std::optional<ShownPage> page = requestShownPage(ports[i], {}, window.title))
            return PageReading::found(std::move(*page));
    }
    const ProcessView process = processView(window);
    // A browser started a moment ago writes its first session file a few
    // seconds after its window shows: that file is waited for as a next
    // write is.
    const qint64 pid = window.pid;
    return chromiumShownPage([pid] { return chromiumSessionFilesOfProcess(pid); },
                             {window.title, process.start, process.windowsOnScreen});
}

PageReading firefoxPage(const BrowserWindow &window)
{
    // A native window on Wayland: Firefox tells the address it shows on the
    // accessibility bus at once, where its files are seconds behind.
    if (window.id == 0) {
        if (std::optional<ShownPage> page = accessibleShownPage(window.pid, window.title, kAccessibilityWait))
            return PageReading::found(std::move(*page));
    }
    const ProcessView process = processView(window);
    return firefoxShownPage(firefoxProfileOfProcess(window.pid),
                            {window.title, process.start, process.windowsOnScreen});
}

PageReading shownPage(const BrowserWindow &window)
{
    if (window.pid <= 0)
        return PageReading::failed(ReadProblem::unreadable);
    switch (window.family) {
    case BrowserFamily::chromium:
        return chromiumPage(window);
    case BrowserFamily::firefox:
        return firefoxPage(window);
    }
    return PageReading::failed(ReadProblem::notUnderstood);
}

} // namespace

std::optional<LinuxExternalBrowser::Found> LinuxExternalBrowser::foundAmong(
    const std::vector<CompositorWindow> &windows, Raise raise, const std::function<void(quint32)> &activate)
{
    const std::vector<BrowserWindow> x11Windows = browserWindows();
    const WindowUsedLast used = browserWindowUsedLast(windows, x11Windows);
    switch (used.outcome) {
    case WindowUsedLast::Outcome::noBrowser:
        return std::nullopt;
    case WindowUsedLast::Outcome::unknown:
        return Found{std::nullopt, ReadProblem::windowUsedLastUnknown};
    case WindowUsedLast::Outcome::oneFamily:
    case WindowUsedLast::Outcome::found:
        break;
    }
    if (raise == Raise::yes && used.outcome == WindowUsedLast::Outcome::found)
        activate(used.window.key);
    if (used.x11Window)
        return Found{used.x11Window};
    // A native window: the process the compositor names, when it is one of
    // the user's browsers; else its family's newest that shows no X window.
    std::optional<BrowserWindow> native = browserProcessOf(used.window.pid, used.family);
    if (!native) {
        std::vector<qint64> x11Processes;
        for (const BrowserWindow &window : x11Windows)
            x11Processes.push_back(window.pid);
        native = newestBrowserProcess(used.family, x11Processes);
    }
    if (!native)
        return Found{std::nullopt, ReadProblem::unreadable};
    native->title = used.window.title;
    return Found{native};
}

std::optional<LinuxExternalBrowser::Found> LinuxExternalBrowser::findBrowser(Raise raise)
{
    // A compositor that lists native and XWayland windows alike, with the
    // order the user used them in: the wlroots ones to any client, KWin to
    // its scripts.
    if (compositor_.available()) {
        if (raise == Raise::yes)
            compositor_.update();
        return foundAmong(compositor_.windows(), raise, [this](quint32 key) { compositor_.activate(key); });
    }
    if (const std::optional<std::vector<CompositorWindow>> windows = kwin_.windows())
        return foundAmong(*windows, raise, [this](quint32 key) { kwin_.activate(key); });
    if (std::optional<BrowserWindow> window = findBrowserWindow(raise))
        return Found{window};
    // A Wayland desktop shows no one the windows of its own clients.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (std::optional<BrowserWindow> process = newestBrowserProcess())
            return Found{process};
    }
    return std::nullopt;
}

bool LinuxExternalBrowser::findAndRaise()
{
    raised_ = findBrowser(Raise::yes);
    return raised_.has_value();
}

QString LinuxExternalBrowser::windowInformation()
{
    problem_ = ReadProblem::none;
    // A capture raises the window, then reads it: the search is not made twice.
    std::optional<Found> found = std::exchange(raised_, std::nullopt);
    if (found)
        kwin_.confirmActivation();
    else
        found = findBrowser(Raise::no);
    if (!found)
        return {};
    if (!found->window) {
        problem_ = found->problem;
        return {};
    }
    const PageReading reading = shownPage(*found->window);
    if (!reading.page)
        problem_ = reading.problem == ReadProblem::none ? ReadProblem::notUnderstood : reading.problem;
    return windowInformationOf(reading.page);
}

} // namespace lantrove
