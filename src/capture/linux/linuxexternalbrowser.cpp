#include "capture/linux/linuxexternalbrowser.h"

#include "capture/gnome/gnomeextension.h"
#include "capture/gnome/gnomewindows.h"
#include "capture/kwin/kwinwindows.h"
#include "capture/wlroots/wlrootswindows.h"
#include "capture/x11/x11windows.h"
#include "capture/linux/accessibilitybus.h"
#include "capture/linux/browserprocess.h"
#include "capture/linux/chromiumprofile.h"
#include "capture/linux/devtoolsport.h"
#include "capture/linux/firefoxprofile.h"
#include "capture/linux/processstart.h"
#include "capture/linux/unlistedbrowser.h"
#include "capture/linux/windowusedlast.h"
#include "capture/sources/chromiumshownpage.h"
#include "capture/sources/devtoolsendpoint.h"
#include "capture/sources/firefoxpage.h"
#include "capture/x11/browserwindowcount.h"
#include "capture/x11/x11browserwindows.h"

#include <utility>

namespace lantrove {

namespace {

// A few ports at most are asked, each within the endpoint's own bound.
constexpr std::size_t kMaxPortsAsked = 2;
// Firefox exports its windows a moment after the accessibility bus is
// enabled: some 0.1 s, longer the first time in its run.
constexpr std::chrono::milliseconds kAccessibilityWait{2500};

bool onWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Several browser windows and nothing that tells which one the user used
// last: what the user can do about it depends on the desktop. On GNOME the
// program's extension tells it, once installed and enabled.
ReadProblem windowUsedLastUnknown()
{
    switch (gnomeExtensionState()) {
    case GnomeExtensionState::disabled:
        return ReadProblem::desktopHelperDisabled;
    case GnomeExtensionState::needsLogin:
        return ReadProblem::desktopHelperNeedsLogin;
    case GnomeExtensionState::absent:
        return ReadProblem::desktopHelperAbsent;
    case GnomeExtensionState::noShell:
    case GnomeExtensionState::enabled:
        break;
    }
    return ReadProblem::windowUsedLastUnknown;
}

// What the files cannot tell of the window: when its browser started, how
// many windows it shows.
struct ProcessView {
    QDateTime start;
    int windowsOnScreen = -1;
};

ProcessView processView(const BrowserWindow &window)
{
    // An X window has an id; a native window on Wayland has none, and no
    // window count.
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
    // A page opened as an application, a pop-up or a tool is no window the
    // count above holds: a file written after its last change may not hold
    // it at all, so only its title tells its page.
    const QDateTime lastChange = window.id == 0 || isMainBrowserWindow(window.id) ? window.lastChange : QDateTime();
    // A browser started a moment ago writes its first session file a few
    // seconds after its window shows: that file is waited for as a next
    // write is.
    const qint64 pid = window.pid;
    PageReading reading = chromiumShownPage([pid] { return chromiumSessionFilesOfProcess(pid); },
                                            {window.title, process.start, process.windowsOnScreen, lastChange});
    // The files keep the title of a page only once its tab has left it: the
    // window's title tells it meanwhile.
    if (reading.page && reading.page->title.isEmpty())
        reading.page->title = pageTitleInWindowTitle(window.title, *reading.page);
    return reading;
}

PageReading firefoxPage(const BrowserWindow &window)
{
    // A native window on Wayland: Firefox tells the address it shows on the
    // accessibility bus at once, where its files are seconds behind.
    if (window.id == 0) {
        AccessibleReading accessible = accessibleShownPage(window.pid, window.title, kAccessibilityWait);
        if (accessible.page)
            return PageReading::found(std::move(*accessible.page));
        // Without the window's title, the files cannot tell a window or a
        // tab shown since they were written: they are not taken.
        if (window.title.isEmpty())
            return PageReading::failed(accessible.windows > 1 ? windowUsedLastUnknown() : ReadProblem::shownPageUntold);
    }
    const ProcessView process = processView(window);
    return firefoxShownPage(firefoxProfileOfProcess(window.pid),
                            {window.title, process.start, process.windowsOnScreen, window.lastChange});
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

std::vector<qint64> processesOf(const std::vector<BrowserWindow> &windows)
{
    std::vector<qint64> processes;
    for (const BrowserWindow &window : windows)
        processes.push_back(window.pid);
    return processes;
}

// A Wayland desktop that lists its windows to no one: its browsers' X
// windows and processes, when there is only one to read.
std::optional<LinuxExternalBrowser::Found> foundWithoutList()
{
    if (!onWayland())
        return std::nullopt;
    UnlistedBrowsers browsers;
    browsers.x11Windows = browserWindows();
    browsers.nativeProcesses = ownBrowserProcesses(std::nullopt, processesOf(browsers.x11Windows));
    const UnlistedChoice choice = onlyUnlistedBrowser(browsers);
    if (choice.several)
        return LinuxExternalBrowser::Found{std::nullopt, windowUsedLastUnknown()};
    if (!choice.window)
        return std::nullopt;
    return LinuxExternalBrowser::Found{choice.window};
}

} // namespace

LinuxExternalBrowser::LinuxExternalBrowser() : accessibility_(onWayland())
{
    // wlroots' list is watched from the start, for the order in which the
    // user activated windows; the others are asked at each search.
    owned_.push_back(std::make_unique<WlrootsWindows>());
    owned_.push_back(std::make_unique<KWinWindows>());
    owned_.push_back(std::make_unique<GnomeWindows>());
    owned_.push_back(std::make_unique<X11Windows>());
    for (const auto &desktop : owned_)
        desktops_.push_back(desktop.get());
}

LinuxExternalBrowser::LinuxExternalBrowser(std::vector<DesktopWindows *> desktops)
    : desktops_(std::move(desktops)), accessibility_(false)
{
}

std::optional<LinuxExternalBrowser::Found> LinuxExternalBrowser::foundAmong(
    const std::vector<DesktopWindow> &windows, Raise raise, DesktopWindows &desktop)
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
    if (raise == Raise::yes && used.outcome == WindowUsedLast::Outcome::found) {
        desktop.activate(used.window.key);
        activatedBy_ = &desktop;
    }
    if (used.x11Window) {
        BrowserWindow window = *used.x11Window;
        window.lastChange = used.window.lastChange;
        return Found{window};
    }
    // A native window: the process the desktop names, when it is one of
    // the user's browsers; else its family's only one that shows no X window.
    std::optional<BrowserWindow> native = browserProcessOf(used.window.pid, used.family);
    if (!native) {
        const std::vector<BrowserWindow> processes = ownBrowserProcesses(used.family, processesOf(x11Windows));
        if (processes.size() > 1)
            return Found{std::nullopt, ReadProblem::windowUsedLastUnknown};
        if (!processes.empty())
            native = processes.front();
    }
    if (!native)
        return Found{std::nullopt, ReadProblem::unreadable};
    native->title = used.window.title;
    native->lastChange = used.window.lastChange;
    return Found{native};
}

std::optional<LinuxExternalBrowser::Found> LinuxExternalBrowser::findBrowser(Raise raise)
{
    for (DesktopWindows *desktop : desktops_) {
        if (raise == Raise::yes)
            desktop->update();
        if (const std::optional<std::vector<DesktopWindow>> windows = desktop->windows())
            return foundAmong(*windows, raise, *desktop);
    }
    return foundWithoutList();
}

bool LinuxExternalBrowser::findAndRaise()
{
    activatedBy_ = nullptr;
    raised_ = findBrowser(Raise::yes);
    return raised_.has_value();
}

QString LinuxExternalBrowser::windowInformation()
{
    problem_ = ReadProblem::none;
    // A capture raises the window, then reads it: the search is not made twice.
    std::optional<Found> found = std::exchange(raised_, std::nullopt);
    if (found) {
        if (DesktopWindows *desktop = std::exchange(activatedBy_, nullptr))
            desktop->confirmActivation();
    } else {
        found = findBrowser(Raise::no);
    }
    if (!found)
        return {};
    if (!found->window) {
        problem_ = found->problem;
        return {};
    }
    PageReading reading = shownPage(*found->window);
    // A new tab: the browser shows no web page to capture.
    if (reading.page && isBrowserEmptyPage(reading.page->url))
        reading = PageReading::failed(ReadProblem::noWebPage);
    if (!reading.page)
        problem_ = reading.problem == ReadProblem::none ? ReadProblem::notUnderstood : reading.problem;
    return windowInformationOf(reading.page);
}

bool LinuxExternalBrowser::enableDesktopHelper()
{
    return enableGnomeExtension();
}

} // namespace lantrove
