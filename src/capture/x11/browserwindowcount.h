#pragma once

#include <QtGlobal>

namespace lantrove {

// How many browser windows (role "browser") of this process the window
// manager on $DISPLAY shows; -1 without an X server or a window manager's
// client list.
int browserWindowsOfProcess(qint64 pid);

} // namespace lantrove
