#include "capture/sources/devtoolsendpoint.h"
#include "loopbackhttpserver.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTest>
#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;
using lantrove::testing::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

const QByteArray kTargets = R"([
  {"id": "1", "type": "browser_ui", "title": "Omnibox Popup", "url": "chrome://omnibox-popup.top-chrome/"},
  {"id": "2", "type": "page", "title": "Essai, \"virgule\"", "url": "file:///tmp/a,b.html"},
  {"id": "3", "type": "page", "title": "Autre", "url": "http://127.0.0.1/autre"}
])";
const QString kCurrentPage = QStringLiteral(R"("file:///tmp/a,b.html","Essai, "virgule"")");

QByteArray ok(const QByteArray &body)
{
    return LoopbackHttpServer::httpResponse("200 OK", body);
}

} // namespace

TEST(DevToolsEndpoint, AsksForTheTargetListOnLoopbackAndAnswersWithTheFirstPage)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::answer, ok(kTargets));
    EXPECT_EQ(requestCurrentPage(server.port()), kCurrentPage);

    ASSERT_EQ(server.requests().size(), 1);
    const QList<QByteArray> head = server.requests().first().split('\n');
    EXPECT_EQ(head.first().trimmed(), "GET /json/list HTTP/1.1");
    EXPECT_TRUE(head.contains("Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r"))
        << server.requests().first().toStdString();
}

TEST(DevToolsEndpoint, AnythingButAGoodListGivesAnEmptyReply)
{
    struct Case {
        const char *what;
        QByteArray response;
        qint64 maxBytes = EndpointLimits{}.maxBytes;
    };
    const Case cases[] = {
        {"not JSON", ok("<html>Bonjour</html>")},
        {"not HTTP", "garbage\r\n\r\n{}"},
        {"an object, not a list", ok(R"({"type": "page", "url": "http://a.example/"})")},
        {"no page among the targets",
         ok(R"([{"type": "service_worker", "url": "http://a.example/sw.js"},
                {"type": "browser_ui", "url": "chrome://newtab/"}])")},
        {"an error status", LoopbackHttpServer::httpResponse("404 Not Found", kTargets)},
        {"an answer over the size limit", ok(kTargets), kTargets.size() - 1},
    };
    for (const Case &c : cases) {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::answer, c.response);
        EndpointLimits limits;
        limits.maxBytes = c.maxBytes;
        EXPECT_EQ(requestCurrentPage(server.port(), limits), QString()) << c.what;
        // The answer was reached (an answer that is not HTTP is asked again).
        EXPECT_GE(server.requests().size(), 1) << c.what;
    }
}

TEST(DevToolsEndpoint, ARedirectionIsNotFollowed)
{
    LoopbackHttpServer elsewhere(LoopbackHttpServer::Mode::answer, ok(kTargets));
    LoopbackHttpServer server(
        LoopbackHttpServer::Mode::answer,
        "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + QByteArray::number(elsewhere.port()) +
            "/json/list\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(requestCurrentPage(server.port()), QString());
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(DevToolsEndpoint, ARefusedConnectionGivesAnEmptyReply)
{
    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closedPort = gone.serverPort();
    }
    EXPECT_EQ(requestCurrentPage(closedPort), QString());
}

TEST(DevToolsEndpoint, AnAnswerStillComingAtTheBoundIsCutAndTheConnectionClosed)
{
    // Good bytes, but one at a time: the whole would take seconds.
    LoopbackHttpServer server(LoopbackHttpServer::Mode::trickle, ok(kTargets));
    EndpointLimits limits;
    limits.bound = 300ms;
    EXPECT_EQ(requestCurrentPage(server.port(), limits), QString());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.allClosed(); }, 5000));
}

TEST(DevToolsEndpoint, AnAnswerCutOffMidwayGivesAnEmptyReply)
{
    const QByteArray whole = ok(kTargets);
    const QByteArray cuts[] = {
        whole.left(whole.indexOf("\r\n\r\n") + 4 + kTargets.size() / 2), // inside the body
        whole.left(whole.indexOf("Content-Length")),                     // inside the head
        whole.left(5),
    };
    for (const QByteArray &cut : cuts) {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::cutOff, cut);
        EXPECT_EQ(requestCurrentPage(server.port()), QString()) << cut.toStdString();
        EXPECT_GE(server.requests().size(), 1);
    }
}

TEST(DevToolsEndpoint, GarbageGivesAnEmptyReply)
{
    // Bytes of every value, the same on every run.
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    const QByteArray nested = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray responses[] = {
        noise,
        "HTTP/1.1 200 OK\r\n" + noise,
        ok(noise),
        ok(nested),
        ok(QByteArray(R"([{"type": "page", "url": )") + QByteArray(1000, '"')),
        "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n" + kTargets,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nZZZZ\r\n" + kTargets,
    };
    for (const QByteArray &response : responses) {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::answer, response);
        EXPECT_EQ(requestCurrentPage(server.port()), QString()) << response.left(60).toStdString();
    }
}

TEST(DevToolsEndpoint, AGigabyteAnswerIsCutAtTheSizeLimitWithoutBeingHeld)
{
    constexpr qint64 kGigabyte = qint64(1) << 30;
    struct Case {
        const char *what;
        QByteArray head; // then filler without end
    };
    const Case cases[] = {
        {"announced", "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kGigabyte) +
                          "\r\n\r\n" + kTargets},
        {"unannounced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kTargets},
        {"in one huge chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40000000\r\n" + kTargets},
        {"in a chunk just under the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffff\r\n" + kTargets},
        {"in the head", "HTTP/1.1 200 OK\r\nX-Filler: "},
    };
    for (const Case &c : cases) {
        LoopbackHttpServer server(LoopbackHttpServer::Mode::flood, c.head);
        EndpointLimits limits;
        limits.bound = 3s;
        EXPECT_EQ(requestCurrentPage(server.port(), limits), QString()) << c.what;
        // Given up long before the gigabyte: the client stopped reading.
        EXPECT_LT(server.bytesSent(), kGigabyte / 8) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.allClosed(); }, 5000)) << c.what;
    }
}

TEST(DevToolsEndpoint, ASlowAnswerWithinTheBoundIsTaken)
{
    // One byte every 20 ms: about a second for this small list.
    const QByteArray small = R"([{"type": "page", "title": "t", "url": "http://lent.example/"}])";
    LoopbackHttpServer server(LoopbackHttpServer::Mode::trickle, ok(small));
    EXPECT_EQ(requestCurrentPage(server.port()), QStringLiteral(R"("http://lent.example/","t")"));
}

TEST(DevToolsEndpoint, NoProxyIsAsked)
{
    LoopbackHttpServer proxy(LoopbackHttpServer::Mode::answer, ok("[]"));
    const QNetworkProxy saved = QNetworkProxy::applicationProxy();
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));

    LoopbackHttpServer server(LoopbackHttpServer::Mode::answer, ok(kTargets));
    const QString reply = requestCurrentPage(server.port());

    qunsetenv("http_proxy");
    QNetworkProxy::setApplicationProxy(saved);
    EXPECT_EQ(reply, kCurrentPage);
    EXPECT_TRUE(proxy.requests().isEmpty());
}

// The real bound: a silent endpoint holds a capture ten seconds, no more.
TEST(DevToolsEndpoint, ASilentEndpointIsLeftAtTheTenSecondBound)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::silent);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(requestCurrentPage(server.port()), QString());
    const auto waited = std::chrono::milliseconds(clock.elapsed());
    EXPECT_GE(waited, 10000ms - 50ms);
    EXPECT_LT(waited, 10000ms + 5000ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.allClosed(); }, 5000));
}

// The endpoint lists the pages of every window: the one the window shows is
// told by its title.
TEST(DevToolsEndpoint, TakesThePageWhoseTitleTheWindowShowsElseNone)
{
    const QByteArray targets = R"([
      {"type": "page", "title": "Premier", "url": "http://un.example/"},
      {"type": "iframe", "title": "Cadre", "url": "http://cadre.example/"},
      {"type": "page", "title": "Second", "url": "http://deux.example/"},
      {"type": "page", "title": "", "url": "http://sans-titre.example/page"}
    ])";
    struct Case {
        const char *window;
        const char *reply;
    };
    const Case cases[] = {
        {"Second - Chromium", R"("http://deux.example/","Second")"},
        {"Premier - Chromium", R"("http://un.example/","Premier")"},
        {"sans-titre.example/page - Chromium", R"("http://sans-titre.example/page","")"},
        // The raised window may be another one: the session files may tell.
        {"Cadre - Chromium", ""},
        {"", R"("http://un.example/","Premier")"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(currentPageFromTargets(targets, QString::fromUtf8(c.window)), QString::fromUtf8(c.reply))
            << c.window;
    }
}
