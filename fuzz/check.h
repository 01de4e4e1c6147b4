#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A broken property is a crash for libFuzzer, which then keeps the input.
#define FUZZ_CHECK(condition)                                                    \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__,      \
                         #condition);                                            \
            std::abort();                                                        \
        }                                                                        \
    } while (false)

namespace fuzzing {

inline QByteArrayView bytesOf(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The lines of a text file by the plain rule, written apart from the
// program's walker: CR LF, lone CR and lone LF end a line; an end at the very
// end starts no further line.
inline std::vector<std::string> referenceLines(QByteArrayView bytes)
{
    const std::string text(bytes.data(), size_t(bytes.size()));
    std::vector<std::string> lines;
    // UTF-8 byte-order marks first are no part of the first line.
    size_t start = 0;
    while (text.compare(start, 3, "\xEF\xBB\xBF") == 0)
        start += 3;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ((text.compare(end, 2, "\r\n") == 0) ? 2 : 1);
    }
    return lines;
}

inline std::string toStd(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace fuzzing
