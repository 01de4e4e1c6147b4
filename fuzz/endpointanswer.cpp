// The HTTP answer of the browser's endpoint, as its bytes arrive: the same
// outcome whatever the pieces, never more held than the limits allow.
#include "capture/sources/devtoolsendpoint.h"
#include "capture/sources/httpanswer.h"
#include "check.h"

using namespace lantrove;
using State = HttpAnswer::State;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes: the size of the pieces, and whether the peer
    // closes the connection after the last one.
    const qsizetype piece = qsizetype(data[0]) + 1;
    const bool closes = data[1] & 1;
    const QByteArrayView bytes = fuzzing::bytesOf(data + 2, size - 2);

    constexpr qint64 kMaxBody = 1000;
    constexpr qint64 kMaxHead = 500;
    HttpAnswer whole(kMaxBody, kMaxHead);
    whole.feed(bytes);
    HttpAnswer pieces(kMaxBody, kMaxHead);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        pieces.feed(bytes.sliced(at, std::min(piece, bytes.size() - at)));
    if (closes) {
        whole.end();
        pieces.end();
    }

    FUZZ_CHECK(whole.state() == pieces.state());
    if (whole.state() != State::complete)
        return 0;
    FUZZ_CHECK(whole.body() == pieces.body());
    FUZZ_CHECK(whole.body().size() <= kMaxBody);
    // A complete answer that began with a 200 status line.
    FUZZ_CHECK(bytes.startsWith("HTTP/1.") && bytes.sliced(8).startsWith(" 200"));
    (void)currentPageFromTargets(whole.body());
    return 0;
}
