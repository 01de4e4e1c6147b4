#pragma once

// A small web server on the loopback interface for the browser tests: it
// serves the pages it is given, keeps the first line of every request it
// receives (web sockets included), and can hold a page half sent.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace lantrove::testing {

class LoopbackServer {
public:
    // The path that answers with the head of a page, then holds the rest
    // until release().
    static constexpr const char *kSlowPath = "/lente";

    LoopbackServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    // The page served at the path; any other path answers a short text.
    void serve(const QString &path, const QByteArray &html) { pages_.insert(path, html); }

    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    quint16 port() const { return server_.serverPort(); }

    // "GET /path HTTP/1.1", in the order received.
    const QStringList &requests() const { return requests_; }
    QStringList requestsWith(const QString &part) const { return requests_.filter(part); }

    // Ends the pages held half sent.
    void release()
    {
        for (const QPointer<QTcpSocket> &socket : held_) {
            if (socket) {
                socket->write("<p>fin</p></body></html>");
                socket->disconnectFromHost();
            }
        }
        held_.clear();
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray line = request.left(request.indexOf("\r\n"));
        pending_.remove(socket);
        requests_ << QString::fromUtf8(line);
        const QString path = QString::fromUtf8(line.split(' ').value(1));
        if (path == QLatin1StringView(kSlowPath)) {
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                          "<html><body><p>début</p>");
            socket->flush();
            held_ << socket;
            return;
        }
        const auto page = pages_.constFind(path);
        socket->write(page != pages_.constEnd()
                          ? "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + *page
                          : QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n"
                                       "Connection: close\r\n\r\nok"));
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, QByteArray> pages_;
    QHash<QTcpSocket *, QByteArray> pending_;
    QList<QPointer<QTcpSocket>> held_;
    QStringList requests_;
};

} // namespace lantrove::testing
