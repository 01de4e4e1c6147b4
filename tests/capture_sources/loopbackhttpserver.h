#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace lantrove::testing {

// An HTTP server on 127.0.0.1 for one kind of answer: it reads a request's
// head, notes it, then answers with fixed bytes, or trickles them one byte
// at a time, or says nothing at all, or sends its bytes and then drops the
// connection, or sends its bytes followed by an endless stream of filler.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    enum class Mode { answer, trickle, silent, cutOff, flood };

    LoopbackHttpServer(Mode mode, QByteArray response = {});

    quint16 port() const { return server_.serverPort(); }
    // The request heads received, one per connection.
    const QList<QByteArray> &requests() const { return requests_; }
    // Whether every connection has been closed by the client or by us.
    bool allClosed() const;
    // The bytes sent, over all connections.
    qint64 bytesSent() const { return bytesSent_; }

    static QByteArray httpResponse(const QByteArray &status, const QByteArray &body);

private:
    void accept();
    void read(QTcpSocket *socket);
    void pour(QTcpSocket *socket);

    Mode mode_;
    QByteArray response_;
    QTcpServer server_;
    QList<QByteArray> requests_;
    QList<QPointer<QTcpSocket>> sockets_;
    qint64 bytesSent_ = 0;
};

} // namespace lantrove::testing
