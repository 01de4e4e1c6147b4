#include "capture/sources/httpanswer.h"

#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;
using State = HttpAnswer::State;

namespace {

constexpr qint64 kMaxBody = 100;
constexpr qint64 kMaxHead = 200;

struct Outcome {
    State state;
    QByteArray body;
    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &outcome, std::ostream *os)
{
    static const char *const names[] = {"reading", "complete", "refused"};
    *os << names[int(outcome.state)] << " " << outcome.body.toStdString();
}

// Feeds the pieces, then says the connection ended when closed is set.
Outcome read(const QList<QByteArrayView> &pieces, bool closed)
{
    HttpAnswer answer(kMaxBody, kMaxHead);
    for (const QByteArrayView piece : pieces)
        answer.feed(piece);
    if (closed)
        answer.end();
    return {answer.state(), answer.state() == State::complete ? answer.body() : QByteArray()};
}

const QByteArray kHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";

} // namespace

// Each answer is read whole, one byte at a time, and cut in two at every
// place: the outcome never depends on how the bytes arrive.
TEST(HttpAnswer, ReadsOrRefusesAnAnswerHoweverItsBytesArrive)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool closed; // the peer closed the connection after these bytes
        Outcome outcome;
    };
    const QByteArray hundred(kMaxBody, 'x');
    const Case cases[] = {
        {"sized", kHead + "Content-Length: 5\r\n\r\n[1,2]", false, {State::complete, "[1,2]"}},
        {"sized, more bytes after", kHead + "content-length:2\r\n\r\n[]junk", false,
         {State::complete, "[]"}},
        {"sized, empty", kHead + "Content-Length: 0\r\n\r\n", false, {State::complete, ""}},
        {"sized, at the body limit", kHead + "Content-Length: 100\r\n\r\n" + hundred, false,
         {State::complete, hundred}},
        {"chunked", kHead + "Transfer-Encoding: Chunked\r\n\r\n4\r\nWiki\r\n5;x=y\r\npedia\r\n0\r\n\r\n",
         false, {State::complete, "Wikipedia"}},
        {"chunked, upper-case hex", kHead + "Transfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n",
         false, {State::complete, "0123456789"}},
        {"up to the end", kHead + "\r\n[1]", true, {State::complete, "[1]"}},
        {"up to the end, still open", kHead + "\r\n[1]", false, {State::reading, ""}},
        {"HTTP/1.0", "HTTP/1.0 200\r\nContent-Length: 2\r\n\r\n[]", false, {State::complete, "[]"}},
        {"head at its limit", kHead + "X: " + QByteArray(kMaxHead - kHead.size() - 3, 'h') + "\r\n\r\n[]",
         true, {State::complete, "[]"}},

        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n[]", false, {State::refused, ""}},
        {"redirection", "HTTP/1.1 302 Found\r\nLocation: http://a.example/\r\n\r\n", false,
         {State::refused, ""}},
        {"status 2000", "HTTP/1.1 2000 OK\r\n\r\n[]", true, {State::refused, ""}},
        {"HTTP/2", "HTTP/2 200\r\n\r\n[]", true, {State::refused, ""}},
        {"not HTTP", "garbage\r\n\r\n{}", true, {State::refused, ""}},
        {"header without colon", kHead + "Oops\r\n\r\n[]", true, {State::refused, ""}},
        {"negative size", kHead + "Content-Length: -5\r\n\r\n[]", true, {State::refused, ""}},
        {"size with a blank inside", kHead + "Content-Length: 1 2\r\n\r\n", true, {State::refused, ""}},
        {"two sizes", kHead + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n[]", true, {State::refused, ""}},
        {"size over the body limit", kHead + "Content-Length: 101\r\n\r\n", false, {State::refused, ""}},
        {"huge size", kHead + "Content-Length: 99999999999999999999999\r\n\r\n", false, {State::refused, ""}},
        {"body over the limit up to the end", kHead + "\r\n" + hundred + "x", false, {State::refused, ""}},
        {"other coding", kHead + "Transfer-Encoding: gzip\r\n\r\n", false, {State::refused, ""}},
        {"chunk over the limit", kHead + "Transfer-Encoding: chunked\r\n\r\n65\r\n", false,
         {State::refused, ""}},
        {"chunks over the limit together",
         kHead + "Transfer-Encoding: chunked\r\n\r\n32\r\n" + hundred.left(50) + "\r\n33\r\n", false,
         {State::refused, ""}},
        {"bad chunk size", kHead + "Transfer-Encoding: chunked\r\n\r\nZ\r\n", false, {State::refused, ""}},
        {"chunk size line without CR", kHead + "Transfer-Encoding: chunked\r\n\r\n1\nx", false,
         {State::refused, ""}},
        {"endless chunk size line", kHead + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray(2000, '0'),
         false, {State::refused, ""}},
        {"chunk without its line end", kHead + "Transfer-Encoding: chunked\r\n\r\n1\r\nxy", false,
         {State::refused, ""}},
        {"head over its limit", kHead + "X: " + QByteArray(kMaxHead, 'h'), false, {State::refused, ""}},
        {"head one byte over its limit",
         kHead + "X: " + QByteArray(kMaxHead - kHead.size() - 2, 'h') + "\r\n\r\n[]", true, {State::refused, ""}},
        {"cut in the head", kHead, true, {State::refused, ""}},
        {"cut in a sized body", kHead + "Content-Length: 5\r\n\r\n[1", true, {State::refused, ""}},
        {"cut in the chunks", kHead + "Transfer-Encoding: chunked\r\n\r\n4\r\nWi", true, {State::refused, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read({c.bytes}, c.closed), c.outcome);
        QList<QByteArrayView> bytes;
        for (qsizetype i = 0; i < c.bytes.size(); ++i)
            bytes.append(QByteArrayView(c.bytes).sliced(i, 1));
        EXPECT_EQ(read(bytes, c.closed), c.outcome) << "byte by byte";
        for (qsizetype at = 1; at < c.bytes.size(); ++at) {
            const QByteArrayView whole(c.bytes);
            ASSERT_EQ(read({whole.first(at), whole.sliced(at)}, c.closed), c.outcome) << "cut at " << at;
        }
    }
}

TEST(HttpAnswer, AnEndlessAnswerIsRefusedOnceOverItsLimit)
{
    const QByteArray filler(4096, ' ');
    for (const QByteArray &head : {kHead + "X: ", kHead + "\r\n[", kHead + "Transfer-Encoding: chunked\r\n\r\n"}) {
        HttpAnswer answer(8 * 1024 * 1024);
        answer.feed(head);
        qint64 fed = head.size();
        while (answer.state() == State::reading && fed < 64 * 1024 * 1024) {
            answer.feed(filler);
            fed += filler.size();
        }
        EXPECT_EQ(answer.state(), State::refused) << head.toStdString();
        EXPECT_LE(fed, 8 * 1024 * 1024 + 2 * filler.size()) << head.toStdString();
    }
}
