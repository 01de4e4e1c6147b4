#pragma once

#include <QByteArray>
#include <QUrl>
#include <optional>

namespace lantrove {

// The bytes of a local file that the engine would show as plain text only
// because its name says nothing of its type (a page saved without an
// extension), when they begin as an HTML page does; nothing otherwise, and
// nothing for a file too large to be handed over whole.
std::optional<QByteArray> untypedHtmlPage(const QUrl &url);

} // namespace lantrove
