#include "capture/x11/devtoolsendpoint.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace lantrove {

QString currentPageFromTargets(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonArray targets = document.array();
    for (const QJsonValue &value : targets) {
        const QJsonObject target = value.toObject();
        if (target.value(u"type").toString() != u"page")
            continue;
        return u'"' + target.value(u"url").toString() + QStringLiteral("\",\"") +
               target.value(u"title").toString() + u'"';
    }
    return {};
}

QString requestCurrentPage(quint16 port, const EndpointLimits &limits)
{
    if (port == 0)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QStringLiteral("/json/list"));

    // Straight to loopback: no proxy from the environment, no redirection
    // followed elsewhere.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&reply, &limits](qint64 received, qint64 total) {
                         if (received > limits.maxBytes || total > limits.maxBytes)
                             reply->abort();
                     });
    bound.start(limits.bound);
    // Like the rest of a capture, the request holds the window: no click or
    // key reaches it until the answer or the bound.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        reply->abort();
        return {};
    }
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return {};
    const QByteArray body = reply->readAll();
    if (body.size() > limits.maxBytes)
        return {};
    return currentPageFromTargets(body);
}

} // namespace lantrove
