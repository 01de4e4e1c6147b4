#include "capture/x11/x11externalbrowser.h"

#include "capture/x11/browserwindow.h"
#include "capture/x11/devtoolsendpoint.h"
#include "capture/x11/devtoolsport.h"

namespace lantrove {

bool X11ExternalBrowser::findAndRaise()
{
    return findBrowserWindow(Raise::yes).has_value();
}

// The endpoint of the browser that owns the topmost browser window.
QString X11ExternalBrowser::windowInformation()
{
    const std::optional<BrowserWindow> window = findBrowserWindow(Raise::no);
    if (!window)
        return {};
    return requestCurrentPage(devToolsPortOfProcess(window->pid));
}

} // namespace lantrove
