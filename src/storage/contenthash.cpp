#include "storage/contenthash.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace lantrove {

namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ull;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ull;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ull;

constexpr quint64 rotate(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

quint64 read64(const unsigned char *p)
{
    quint64 value;
    std::memcpy(&value, p, sizeof value);
    return qFromLittleEndian(value);
}

quint32 read32(const unsigned char *p)
{
    quint32 value;
    std::memcpy(&value, p, sizeof value);
    return qFromLittleEndian(value);
}

constexpr quint64 round(quint64 lane, quint64 input)
{
    return rotate(lane + input * kPrime2, 31) * kPrime1;
}

constexpr quint64 mergeRound(quint64 hash, quint64 lane)
{
    return (hash ^ round(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

void ContentHash::addStripe(const unsigned char *stripe)
{
    for (int lane = 0; lane < 4; ++lane)
        lanes_[lane] = round(lanes_[lane], read64(stripe + 8 * lane));
}

void ContentHash::add(QByteArrayView bytes)
{
    auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype size = bytes.size();
    total_ += quint64(size);
    if (pendingSize_ > 0) {
        const qsizetype taken = std::min<qsizetype>(size, 32 - pendingSize_);
        std::memcpy(pending_ + pendingSize_, p, taken);
        pendingSize_ += taken;
        p += taken;
        size -= taken;
        if (pendingSize_ < 32)
            return;
        addStripe(pending_);
        pendingSize_ = 0;
    }
    for (; size >= 32; p += 32, size -= 32)
        addStripe(p);
    std::memcpy(pending_, p, size);
    pendingSize_ = size;
}

quint64 ContentHash::value() const
{
    quint64 hash;
    if (total_ >= 32) {
        hash = rotate(lanes_[0], 1) + rotate(lanes_[1], 7) + rotate(lanes_[2], 12) + rotate(lanes_[3], 18);
        for (const quint64 lane : lanes_)
            hash = mergeRound(hash, lane);
    } else {
        hash = lanes_[2] + kPrime5;
    }
    hash += total_;
    const unsigned char *p = pending_;
    qsizetype left = pendingSize_;
    for (; left >= 8; p += 8, left -= 8)
        hash = rotate(hash ^ round(0, read64(p)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        hash = rotate(hash ^ (quint64(read32(p)) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left)
        hash = rotate(hash ^ (*p * kPrime5), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

} // namespace lantrove
