#pragma once

#include <QtGlobal>

namespace lantrove {

// How many browser windows (role "browser") of this process the window
// manager on $DISPLAY shows; -1 without an X server or a window manager's
// client list.
int browserWindowsOfProcess(qint64 pid);

// Whether this X window is a browser's main window (role "browser"), not a
// page opened as an application, a pop-up or a tool; true when it cannot
// be told.
bool isMainBrowserWindow(quint32 window);

} // namespace lantrove
