/*
 * Runs requestCurrentPage against loopback servers with canned answers. The request goes to the
 * server's port, a JSON target list comes back, and its first target of type "page" becomes one
 * line of quoted address and title. Whatever spoils that path, be it a bad body, an error status,
 * a redirection, a refused connection or lack of time, must give an empty string.
 */
#include "capture/x11/devtoolsendpoint.h"
#include "loopbackhttpserver.h"

#include <QTest>
#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;
using lantrove::testing::LoopbackHttpServer;
using namespace std::chrono_literals;

namespace {

// The first entry is no page and two pages follow, so neither taking entry 0 nor taking the last
// page would pass.
const QByteArray kTargets = R"([
  {"id": "1", "type": "browser_ui", "title": "Omnibox Popup", "url": "chrome://omnibox-popup.top-chrome/"},
  {"id": "2", "type": "page", "title": "Essai, \"virgule\"", "url": "file:///tmp/a,b.html"},
  {"id": "3", "type": "page", "title": "Autre", "url": "http://127.0.0.1/autre"}
])";
// JSON's \" is decoded to a plain quote and not escaped again, so the inner quotes stand bare
// inside the quoted title.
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
    // Splitting at LF leaves the CR on each line, hence the trimming here and the "\r" in the Host
    // line below.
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
    // Only the last case sets its own limit, one byte less than its body, so a list that is
    // otherwise good must be refused.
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
    // This server holds a good list: following the redirection would give kCurrentPage and leave a
    // request here.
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
        // The system picks a free port, and leaving the block closes it, so nothing listens there
        // when the request is made.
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
    // The wait keeps the event loop running, which the server needs to notice that its connection
    // was closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.allClosed(); }, 5000));
}
