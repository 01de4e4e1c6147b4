#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace lantrove {

// The address that the desktop's browser is asked to open for a favourite:
// only web, FTP and local-file addresses. A text without a scheme is read as
// a browser's address box reads it ("www.site.fr", "/home/me/page.html").
// Nothing for any other scheme (javascript:, data:, vbscript:, mailto:...),
// nor for an empty text.
std::optional<QUrl> addressToOpen(const QString &address);

// The address as a browser takes it: unchanged when it has a scheme, else
// with the one a browser's address box gives it ("www.site.fr" becomes
// "http://www.site.fr", a full path a file address).
QString withScheme(const QString &address);

} // namespace lantrove
