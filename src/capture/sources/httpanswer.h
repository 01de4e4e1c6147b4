#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace lantrove {

// One HTTP/1.x answer, read as its bytes arrive and held within limits: the
// head up to maxHead bytes, the body up to maxBody bytes, sized by
// Content-Length, by chunks, or by the end of the connection. Only a
// 200 answer is taken; anything else, or anything malformed, is refused as
// soon as it shows, so that a peer can never make it hold more.
class HttpAnswer {
public:
    enum class State { reading, complete, refused };

    static constexpr qint64 kMaxHead = 64 * 1024;

    explicit HttpAnswer(qint64 maxBody, qint64 maxHead = kMaxHead);

    // More bytes of the answer; the state after them.
    State feed(QByteArrayView bytes);
    // The peer closed the connection: an answer without a size ends here,
    // any other one was cut off.
    State end();

    State state() const { return state_; }
    // The body, once complete.
    const QByteArray &body() const { return body_; }

private:
    enum class Part { head, identity, untilEnd, chunkSize, chunkData, chunkEnd };

    void readHead(QByteArrayView &bytes);
    void takeHead();
    void readChunkSize(QByteArrayView &bytes);
    void readChunkEnd(QByteArrayView &bytes);
    // The bytes still due of the body or chunk; true once none are due.
    bool takeBody(QByteArrayView &bytes);
    void refuse() { state_ = State::refused; }

    qint64 maxBody_;
    qint64 maxHead_;
    State state_ = State::reading;
    Part part_ = Part::head;
    QByteArray line_;      // the head, or a chunk's size line, so far
    qint64 remaining_ = 0; // bytes still to come in the body or the chunk
    QByteArray body_;
};

} // namespace lantrove
