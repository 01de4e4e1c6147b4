#include "capture/linux/linuxexternalbrowser.h"

#include "capture/linux/browserwindow.h"
#include "capture/sources/devtoolsendpoint.h"
#include "capture/linux/devtoolsport.h"

namespace lantrove {

bool LinuxExternalBrowser::findAndRaise()
{
    return findBrowserWindow(Raise::yes).has_value();
}

// The endpoint of the browser that owns the topmost browser window.
QString LinuxExternalBrowser::windowInformation()
{
    const std::optional<BrowserWindow> window = findBrowserWindow(Raise::no);
    if (!window)
        return {};
    return requestCurrentPage(devToolsPortOfProcess(window->pid));
}

} // namespace lantrove
