#pragma once

#include <QUrl>

namespace lantrove {

// An address on this machine: a file, data written inline, or an empty
// page (about:blank). A page shown
// from one may have been saved from anywhere: it runs no script and loads
// nothing but other local addresses. Pages from the web keep their scripts.
bool isLocal(const QUrl &url);

} // namespace lantrove
