#include "browser/localfileguard.h"

#include <QUrl>
#include <array>

namespace lantrove {

namespace {

// What a page loads to be shown; scripts, workers and XMLHttpRequest are no
// part of it, nor are the requests a page's scripts make with fetch().
constexpr std::array kShownResources{
    QWebEngineUrlRequestInfo::ResourceTypeMainFrame,
    QWebEngineUrlRequestInfo::ResourceTypeSubFrame,
    QWebEngineUrlRequestInfo::ResourceTypeStylesheet,
    QWebEngineUrlRequestInfo::ResourceTypeScript,
    QWebEngineUrlRequestInfo::ResourceTypeImage,
    QWebEngineUrlRequestInfo::ResourceTypeFontResource,
    QWebEngineUrlRequestInfo::ResourceTypeMedia,
    QWebEngineUrlRequestInfo::ResourceTypeFavicon,
};

} // namespace

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!info.requestUrl().isLocalFile())
        return;
    const auto type = info.resourceType();
    if (std::find(kShownResources.begin(), kShownResources.end(), type) == kShownResources.end())
        info.block(true);
}

} // namespace lantrove
