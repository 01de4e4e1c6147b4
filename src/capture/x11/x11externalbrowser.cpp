#include "capture/x11/x11externalbrowser.h"

namespace lantrove {

bool X11ExternalBrowser::findAndRaise()
{
    return false;
}

QString X11ExternalBrowser::windowInformation()
{
    return {};
}

} // namespace lantrove
