#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace lantrove {

// A 64-bit hash of a stream of bytes (the XXH64 function), fed in pieces of
// any sizes: the same bytes give the same value however they are cut. Fast
// enough to hash a large file at close in a few milliseconds; it tells a
// changed file from an untouched one, it is no protection against forgery.
class ContentHash {
public:
    void add(QByteArrayView bytes);
    quint64 value() const;

private:
    void addStripe(const unsigned char *stripe);

    quint64 lanes_[4] = {0x60EA27EEADC0B5D6ull, 0xC2B2AE3D27D4EB4Full, 0, 0x61C8864E7A143579ull};
    unsigned char pending_[32] = {};
    qsizetype pendingSize_ = 0;
    quint64 total_ = 0;
};

} // namespace lantrove
