#include "capture/sources/mozlz4.h"

#include <QtEndian>
#include <lz4.h>

#include <climits>

namespace lantrove {

namespace {

constexpr QByteArrayView kMagic("mozLz40\0", 8);
constexpr qsizetype kHeaderSize = 12;

// One LZ4 input byte yields at most 255 output bytes (a match length
// continued by 255-bytes), plus a few for the sequence it ends: a declared
// size beyond that is a lie, refused before anything is allocated for it.
constexpr qint64 kMaxRatio = 256;
constexpr qint64 kRatioSlack = 64;

} // namespace

MozLz4Decoding decodeMozLz4(QByteArrayView file, qint64 maxDecoded)
{
    if (file.size() < kHeaderSize || file.first(kMagic.size()) != kMagic)
        return {{}, ReadProblem::notUnderstood};
    const qint64 declared = qFromLittleEndian<quint32>(file.data() + kMagic.size());
    const QByteArrayView block = file.sliced(kHeaderSize);
    if (declared > maxDecoded || declared > INT_MAX)
        return {{}, ReadProblem::tooLarge};
    if (block.size() > INT_MAX || declared > block.size() * kMaxRatio + kRatioSlack)
        return {{}, ReadProblem::notUnderstood};

    QByteArray bytes(qsizetype(declared), Qt::Uninitialized);
    const int decoded = LZ4_decompress_safe(block.data(), bytes.data(), int(block.size()),
                                            int(declared));
    // Firefox declares the exact size; fewer bytes mean a damaged block.
    if (decoded != declared)
        return {{}, ReadProblem::notUnderstood};
    return {std::move(bytes), ReadProblem::none};
}

} // namespace lantrove
