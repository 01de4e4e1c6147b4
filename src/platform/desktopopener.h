#pragma once

#include <QUrl>

namespace lantrove {

// Hands an address, whatever its scheme (a file: address too), to the user's
// default web browser: the desktop's handler of web addresses, else the
// system's browser (x-www-browser). No shell sees the address: it goes as
// one argument. False when no browser could be started.
bool openInWebBrowser(const QUrl &url);

} // namespace lantrove
