#pragma once

#include "capture/pagechoice.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace lantrove {

struct EndpointLimits {
    // The whole request, from connecting to the last byte.
    std::chrono::milliseconds bound{10000};
    // The answer's body. A target list is a few kilobytes; this leaves room
    // for long addresses. (Its head has a limit of its own, HttpAnswer::kMaxHead.)
    qint64 maxBytes = 8 * 1024 * 1024;
};

// Asks the browser's debugging endpoint on 127.0.0.1 for its targets
// (GET /json/list) and answers with the page that the browser window titled
// windowTitle shows, in the window-information shape: "address","title". Empty on any failure: no endpoint, a refusal, an
// error status, a redirection, a time-out, an oversized, malformed or cut-off
// answer, or no page among the targets. No proxy is asked and nothing but
// this one request is sent. User input waits meanwhile.
QString requestCurrentPage(quint16 port, const EndpointLimits &limits = {},
                           const QString &windowTitle = {});
// The same page, as a page.
std::optional<ShownPage> requestShownPage(quint16 port, const EndpointLimits &limits = {},
                                          const QString &windowTitle = {});

// The targets of type "page" of a /json/list answer as candidates, in the
// endpoint's order: it lists pages of every window, most recently used
// first, with the titles they have now.
std::vector<PageCandidate> endpointCandidates(const QByteArray &json, const QString &windowTitle = {});

// Of those, the one the endpoint chooses (see choosePage): the first whose
// title the window's title shows; without a window title, the first. None
// when no page has the window's title: the window may be another browser's.
// In the same shape.
QString currentPageFromTargets(const QByteArray &json, const QString &windowTitle = {});
std::optional<ShownPage> shownPageFromTargets(const QByteArray &json, const QString &windowTitle = {});

} // namespace lantrove
