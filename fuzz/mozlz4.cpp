// A file claimed to be in Firefox's compressed format: decoded within a limit
// that the input chooses, and its bytes encoded and decoded back.
#include "capture/sources/mozlz4.h"
#include "check.h"

#include <QtEndian>
#include <lz4.h>

using namespace lantrove;

namespace {

quint32 declaredSize(QByteArrayView file)
{
    return qFromLittleEndian<quint32>(file.data() + 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file = fuzzing::bytesOf(data, size);

    // As it is, within a limit of 0 to 255 kB.
    const qint64 limit = size > 0 ? qint64(data[size - 1]) * 1024 : 0;
    const MozLz4Decoding decoding = decodeMozLz4(file, limit);
    if (decoding.problem == ReadProblem::none) {
        FUZZ_CHECK(file.startsWith(QByteArrayView("mozLz40\0", 8)));
        FUZZ_CHECK(decoding.bytes.size() == qsizetype(declaredSize(file)));
        FUZZ_CHECK(decoding.bytes.size() <= limit);
    } else {
        FUZZ_CHECK(decoding.problem == ReadProblem::notUnderstood ||
                   decoding.problem == ReadProblem::tooLarge);
        FUZZ_CHECK(decoding.bytes.isEmpty());
        if (decoding.problem == ReadProblem::tooLarge)
            FUZZ_CHECK(size >= 12 && qint64(declaredSize(file)) > limit);
    }

    // Its bytes as the content of a file: they come back whole.
    QByteArray block(LZ4_compressBound(int(size)), Qt::Uninitialized);
    block.resize(LZ4_compress_default(reinterpret_cast<const char *>(data), block.data(), int(size),
                                      int(block.size())));
    QByteArray encoded = QByteArray("mozLz40\0", 8) + QByteArray(4, '\0') + block;
    for (int i = 0; i < 4; ++i)
        encoded[8 + i] = char(size >> (8 * i));
    const MozLz4Decoding roundTrip = decodeMozLz4(encoded, qint64(size));
    FUZZ_CHECK(roundTrip.problem == ReadProblem::none);
    FUZZ_CHECK(roundTrip.bytes == file);
    return 0;
}
