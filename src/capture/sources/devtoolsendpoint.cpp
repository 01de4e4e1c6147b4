#include "capture/sources/devtoolsendpoint.h"

#include "capture/sources/httpanswer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

namespace lantrove {

QString currentPageFromTargets(const QByteArray &json, const QString &windowTitle)
{
    return windowInformationOf(shownPageFromTargets(json, windowTitle));
}

std::vector<PageCandidate> endpointCandidates(const QByteArray &json, const QString &windowTitle)
{
    std::vector<PageCandidate> candidates;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    for (const QJsonValue &value : document.array()) {
        const QJsonObject target = value.toObject();
        if (target.value(u"type").toString() != u"page")
            continue;
        PageCandidate candidate;
        candidate.page = {target.value(u"url").toString(), target.value(u"title").toString()};
        candidate.source = PageSource::endpoint;
        candidate.match = windowTitle.isEmpty()                        ? TitleMatch::unknown
                          : windowTitleShows(windowTitle, candidate.page) ? TitleMatch::shows
                                                                         : TitleMatch::differs;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

std::optional<ShownPage> shownPageFromTargets(const QByteArray &json, const QString &windowTitle)
{
    const std::vector<PageCandidate> candidates = endpointCandidates(json, windowTitle);
    if (candidates.empty())
        return std::nullopt;
    WindowEvidence evidence;
    evidence.settled = true;
    // What the endpoint cannot tell is left to the other sources.
    const PageChoice choice = choosePage(evidence, candidates);
    return choice.page;
}

QString requestCurrentPage(quint16 port, const EndpointLimits &limits, const QString &windowTitle)
{
    return windowInformationOf(requestShownPage(port, limits, windowTitle));
}

std::optional<ShownPage> requestShownPage(quint16 port, const EndpointLimits &limits,
                                          const QString &windowTitle)
{
    if (port == 0)
        return std::nullopt;

    // A plain socket read in this thread: the bound and the size limits hold
    // whatever the peer sends, and nothing is left running afterwards.
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.setReadBufferSize(256 * 1024);
    HttpAnswer answer(limits.maxBytes);
    QEventLoop loop;
    bool done = false;
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                     "\r\nAccept: application/json\r\nConnection: close\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        if (answer.feed(socket.readAll()) != HttpAnswer::State::reading)
            finish();
    });
    // A refusal, a reset or the end of the answer.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] {
        if (answer.feed(socket.readAll()) == HttpAnswer::State::reading)
            answer.end();
        finish();
    });
    // A coarse timer may fire 5 % early: the bound is the bound.
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    QObject::connect(&bound, &QTimer::timeout, &loop, finish);

    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port, QIODevice::ReadWrite);
    bound.start(limits.bound);
    // Like the rest of a capture, the request holds the window: no click or
    // key reaches it until the answer or the bound.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket.abort();
    if (answer.state() != HttpAnswer::State::complete)
        return std::nullopt;
    return shownPageFromTargets(answer.body(), windowTitle);
}

} // namespace lantrove
