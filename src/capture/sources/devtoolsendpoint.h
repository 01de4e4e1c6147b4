#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace lantrove {

struct EndpointLimits {
    // The whole request, from connecting to the last byte.
    std::chrono::milliseconds bound{10000};
    // The answer's body. A target list is a few kilobytes; this leaves room
    // for long addresses. (Its head has a limit of its own, HttpAnswer::kMaxHead.)
    qint64 maxBytes = 8 * 1024 * 1024;
};

// Asks the browser's debugging endpoint on 127.0.0.1 for its targets
// (GET /json/list) and answers with its current page in the window-information
// shape: "address","title". Empty on any failure: no endpoint, a refusal, an
// error status, a redirection, a time-out, an oversized, malformed or cut-off
// answer, or no page among the targets. No proxy is asked and nothing but
// this one request is sent. User input waits meanwhile.
QString requestCurrentPage(quint16 port, const EndpointLimits &limits = {});

// The first target of type "page" of a /json/list answer, in the same shape.
QString currentPageFromTargets(const QByteArray &json);

} // namespace lantrove
