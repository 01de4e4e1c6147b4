#include "capture/sources/mozlz4.h"

#include "mozlz4file.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "support/pagereading.h"
#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace

TEST(MozLz4, DecodesWhatLz4EncodedWithItsSize)
{
    const QByteArray samples[] = {
        QByteArray(R"({"version":["sessionrestore",1],"windows":[]})"),
        QByteArray(),
        noise(300000),
        QByteArray(8 * 1024 * 1024, 'x'),
        QByteArray("\0\1\2mozLz40\0", 11).repeated(1000),
    };
    for (const QByteArray &bytes : samples) {
        const MozLz4Decoding decoding = decodeMozLz4(mozLz4(bytes));
        EXPECT_EQ(decoding.problem, ReadProblem::none) << bytes.size();
        EXPECT_EQ(decoding.bytes, bytes);
    }
}

TEST(MozLz4, RefusesWhatItCannotTrustWithoutReadingOrAllocatingPastIt)
{
    const QByteArray text = QByteArray("{\"url\":\"file:///tmp/page.html\"}").repeated(100);
    const QByteArray block = lz4Block(text);
    const auto size = quint32(text.size());
    // LZ4 has no sum over what it holds: what shows is damage to its lengths.
    QByteArray damaged = block;
    damaged[0] = char(0xf0);

    struct Case {
        const char *what;
        QByteArray file;
        qint64 maxDecoded;
        ReadProblem problem;
    };
    const Case cases[] = {
        {"an empty file", QByteArray(), kMaxMozLz4Decoded, ReadProblem::notUnderstood},
        {"a header cut short", mozLz4(block, size).first(10), kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
        {"another magic", "mozLz41\0" + sizeField(size) + block, kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
        {"plain JSON", text, kMaxMozLz4Decoded, ReadProblem::notUnderstood},
        {"a size over the limit", mozLz4(block, size), size - 1, ReadProblem::tooLarge},
        {"the largest size there is", mozLz4(block, 0xffffffff), kMaxMozLz4Decoded,
         ReadProblem::tooLarge},
        {"a size no block of that length reaches", mozLz4(block.first(20), 200 * 1024 * 1024),
         kMaxMozLz4Decoded, ReadProblem::notUnderstood},
        {"a size larger than the block's", mozLz4(block, size + 1), kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
        {"a size smaller than the block's", mozLz4(block, size - 1), kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
        {"a block cut short", mozLz4(block.chopped(3), size), kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
        {"no block", mozLz4({}, size), kMaxMozLz4Decoded, ReadProblem::notUnderstood},
        {"a damaged length in the block", mozLz4(damaged, size), kMaxMozLz4Decoded, ReadProblem::notUnderstood},
        {"noise after the header", mozLz4(noise(4096), 65536), kMaxMozLz4Decoded,
         ReadProblem::notUnderstood},
    };
    for (const Case &c : cases) {
        const MozLz4Decoding decoding = decodeMozLz4(c.file, c.maxDecoded);
        EXPECT_EQ(decoding.problem, c.problem) << c.what;
        EXPECT_TRUE(decoding.bytes.isEmpty()) << c.what;
    }
    // Exactly at the limit is within it.
    EXPECT_EQ(decodeMozLz4(mozLz4(block, size), size).bytes, text);
}
