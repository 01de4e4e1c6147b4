#include "capture/linux/linuxexternalbrowser.h"

#include "capture/linux/browserprocess.h"
#include "capture/linux/browserwindow.h"
#include "capture/linux/chromiumprofile.h"
#include "capture/linux/devtoolsport.h"
#include "capture/linux/firefoxprofile.h"
#include "capture/sources/chromiumshownpage.h"
#include "capture/sources/devtoolsendpoint.h"
#include "capture/sources/firefoxpage.h"

#include <QDeadlineTimer>
#include <QThread>
#include <utility>

namespace lantrove {

namespace {

// A few ports at most are asked, each within the endpoint's own bound.
constexpr std::size_t kMaxPortsAsked = 2;

std::optional<BrowserWindow> findBrowser(Raise raise)
{
    if (std::optional<BrowserWindow> window = findBrowserWindow(raise))
        return window;
    // A Wayland desktop shows no one the windows of its own clients.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return newestBrowserProcess();
    return std::nullopt;
}

// A browser started a moment ago writes its first session file a few
// seconds after its window shows: that file is waited for as a next write is.
QString chromiumSessionFile(qint64 pid)
{
    const QDeadlineTimer deadline(kChromiumWriteDelay);
    QString path = chromiumSessionFileOfProcess(pid);
    while (path.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(100);
        path = chromiumSessionFileOfProcess(pid);
    }
    return path;
}

PageReading chromiumPage(const BrowserWindow &window)
{
    const std::vector<quint16> ports = devToolsPortsOfProcess(window.pid);
    for (std::size_t i = 0; i < ports.size() && i < kMaxPortsAsked; ++i) {
        if (std::optional<ShownPage> page = requestShownPage(ports[i], {}, window.title))
            return PageReading::found(std::move(*page));
    }
    // Waits for the browser's next write where the file cannot tell yet.
    return chromiumPageFromSessionFile(chromiumSessionFile(window.pid), window.title);
}

PageReading shownPage(const BrowserWindow &window)
{
    if (window.pid <= 0)
        return PageReading::failed(ReadProblem::unreadable);
    switch (window.family) {
    case BrowserFamily::chromium:
        return chromiumPage(window);
    case BrowserFamily::firefox:
        return firefoxShownPage(firefoxProfileOfProcess(window.pid), window.title);
    }
    return PageReading::failed(ReadProblem::notUnderstood);
}

} // namespace

bool LinuxExternalBrowser::findAndRaise()
{
    raised_ = findBrowser(Raise::yes);
    return raised_.has_value();
}

QString LinuxExternalBrowser::windowInformation()
{
    problem_ = ReadProblem::none;
    // A capture raises the window, then reads it: the search is not made twice.
    std::optional<BrowserWindow> window = std::exchange(raised_, std::nullopt);
    if (!window)
        window = findBrowser(Raise::no);
    if (!window)
        return {};
    const PageReading reading = shownPage(*window);
    if (!reading.page)
        problem_ = reading.problem == ReadProblem::none ? ReadProblem::notUnderstood : reading.problem;
    return windowInformationOf(reading.page);
}

} // namespace lantrove
