#pragma once

#include "capture/externalbrowser.h"

#include <QString>

namespace lantrove {

// Whether the external browser's main window exists; when it does, it is
// brought to the front.
bool NavigateurOuvert(ExternalBrowser &browser);

// The reply of one window-information request, up to its first zero
// character; empty when there is none. The service name only keeps the
// call's shape: the backend knows how to reach its browser.
QString LireInfoFenetre(ExternalBrowser &browser, const QString &service);

// The address held by a window-information reply: from its second character
// to the first later double quote that a comma or the reply's end follows.
// Without such a quote, the n = c - 3 characters after the first, c being the
// 1-based position of the first comma; empty when n <= 0.
QString ExtraireUrl(const QString &reply);

// The page's title that a reply carries after its address, its quotes taken
// off: what follows the address's closing quote and the comma after it.
// Empty when the reply has no such field.
QString replyTitle(const QString &reply);

} // namespace lantrove
