#include "loopbackhttpserver.h"

#include <memory>

namespace lantrove::testing {

LoopbackHttpServer::LoopbackHttpServer(Mode mode, QByteArray response)
    : mode_(mode), response_(std::move(response))
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

QByteArray LoopbackHttpServer::httpResponse(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json; charset=UTF-8\r\n" +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

bool LoopbackHttpServer::allClosed() const
{
    for (const QPointer<QTcpSocket> &socket : sockets_) {
        if (socket && socket->state() != QAbstractSocket::UnconnectedState)
            return false;
    }
    return true;
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        sockets_.append(socket);
        socket->setProperty("head", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->close(); });
        // A client gone while we still write: drop what is left to send.
        connect(socket, &QTcpSocket::errorOccurred, socket, [socket] { socket->abort(); });
    }
}

void LoopbackHttpServer::read(QTcpSocket *socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    requests_.append(head.left(head.indexOf("\r\n\r\n")));

    switch (mode_) {
    case Mode::answer:
        socket->write(response_);
        socket->disconnectFromHost();
        break;
    case Mode::trickle: {
        // Never idle long enough for an idle time-out, never done either.
        socket->write(response_.left(1));
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket, this, sent = qsizetype(1)]() mutable {
            if (sent < response_.size())
                socket->write(response_.mid(sent++, 1));
        });
        timer->start(20);
        break;
    }
    case Mode::silent:
        break;
    case Mode::cutOff:
        // Gone without a word: no orderly end of the answer.
        bytesSent_ += socket->write(response_);
        socket->flush();
        socket->abort();
        break;
    case Mode::flood:
        bytesSent_ += socket->write(response_);
        // More filler each time the socket's buffer runs low: the stream is
        // endless but never held in memory, by us or by the socket.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pour(socket); });
        pour(socket);
        break;
    }
}

void LoopbackHttpServer::pour(QTcpSocket *socket)
{
    static const QByteArray filler(64 * 1024, ' ');
    while (socket->state() == QAbstractSocket::ConnectedState &&
           socket->bytesToWrite() < 4 * filler.size()) {
        const qint64 written = socket->write(filler);
        if (written <= 0)
            return;
        bytesSent_ += written;
    }
}

} // namespace lantrove::testing
