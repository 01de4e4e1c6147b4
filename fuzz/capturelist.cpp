// The capture list file as start-up reads it and a close writes it, through
// the program's own file functions; the file is also walked in small pieces
// so that line ends fall across the pieces' edges.
#include "check.h"
#include "check_files.h"
#include "storage/cp1252.h"
#include "storage/linefile.h"

using namespace lantrove;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = qsizetype(data[0] % 64) + 1;
    const QByteArrayView bytes = fuzzing::bytesOf(data + 1, size - 1);
    const QString path = fuzzing::layFile("Urlcapture.txt", bytes);

    // Every line kept byte for byte, however the file is read.
    const std::vector<std::string> expected = fuzzing::referenceLines(bytes);
    std::vector<std::string> walked;
    forEachLineOfFile(path, [&walked](QByteArrayView line) { walked.emplace_back(line.data(), size_t(line.size())); },
                      pieceSize);
    FUZZ_CHECK(walked == expected);
    const QStringList lines = readLineFile(path);
    FUZZ_CHECK(lines == splitLines(bytes));
    FUZZ_CHECK(size_t(lines.size()) == expected.size());
    std::string written;
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(fuzzing::toStd(cp1252::encode(lines[qsizetype(i)])) == expected[i]);
        written += expected[i] + "\r\n";
    }

    // Written at close with CR LF after each line.
    writeLineFile(path, lines);
    FUZZ_CHECK(fuzzing::toStd(fuzzing::bytesOfFile(path)) == written);
    return 0;
}
