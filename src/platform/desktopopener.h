#pragma once

#include <QUrl>

namespace lantrove {

// Hands an address to the desktop's standard opener (xdg-open where the
// desktop has it), which starts the user's own browser. No shell sees the
// address: it goes as one argument. False when no opener could be started.
bool openWithDesktop(const QUrl &url);

} // namespace lantrove
