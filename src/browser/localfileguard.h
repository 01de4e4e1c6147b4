#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace lantrove {

// A page may show what lies in local files (its pictures, style sheets,
// fonts, media and frames), but its scripts may not read a local file:
// every other request for a file: address is refused.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

} // namespace lantrove
