#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace lantrove {

// What a local page may load. It shows what lies in local files (its
// pictures, style sheets, fonts, media and frames), but nothing may read a
// local file otherwise; and it reaches nothing off the machine, whatever
// asks: markup, a frame, or a script run in spite of the page's settings.
class LocalPageGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

} // namespace lantrove
