#include "browser/localpageguard.h"

#include "browser/localpage.h"

#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>
#include <array>

namespace lantrove {

namespace {

// What a page loads to be shown; workers and XMLHttpRequest are no part of
// it, nor are the requests a page's scripts make with fetch().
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

// The engine lets the scripts of local pages into the documents of local
// frames: a frame may show a page, a picture or a film, never a file whose
// text a script would then read (a key, a letter, a list of passwords).
bool mayBeFramed(const QUrl &url)
{
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension);
    static const QStringList pages{QStringLiteral("text/html"),
                                   QStringLiteral("application/xhtml+xml")};
    static const QStringList media{QStringLiteral("image/"), QStringLiteral("video/"),
                                   QStringLiteral("audio/")};
    return std::any_of(pages.begin(), pages.end(), [&](const QString &page) { return type.inherits(page); }) ||
           std::any_of(media.begin(), media.end(),
                       [&](const QString &kind) { return type.name().startsWith(kind); });
}

} // namespace

void LocalPageGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile()) {
        // The engine names as first party the page shown, which may already
        // be the next one: the page that asks is the initiator.
        if (!isLocal(url) && (isLocal(info.firstPartyUrl()) || isLocal(info.initiator())))
            info.block(true);
        return;
    }
    const auto type = info.resourceType();
    const bool shown = std::find(kShownResources.begin(), kShownResources.end(), type) !=
                       kShownResources.end();
    if (!shown || (type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame && !mayBeFramed(url)))
        info.block(true);
}

} // namespace lantrove
