#include "storage/cp1252.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lantrove::cp1252 {

namespace {

// 0x80..0x9F are the only bytes that differ from Latin-1. The five holes of
// the code page keep their own value so that any file survives a read and a
// write unchanged.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char16_t(byte);
    for (int i = 0; i < 32; ++i)
        table[0x80 + i] = kHighControls[i];
    return table;
}

constexpr std::array<char16_t, 256> kDecode = makeDecodeTable();

// The characters that 0x80..0x9F stand for; 0 when there is none.
constexpr unsigned char highByteFor(char16_t c)
{
    switch (c) {
    case 0x20AC: return 0x80;
    case 0x0081: return 0x81;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x008D: return 0x8D;
    case 0x017D: return 0x8E;
    case 0x008F: return 0x8F;
    case 0x0090: return 0x90;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x009D: return 0x9D;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return 0;
    }
}

constexpr bool checkTables()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t c = kDecode[byte];
        if (byte >= 0x80 && byte < 0xA0 && highByteFor(c) != byte)
            return false;
    }
    return true;
}
static_assert(checkTables(), "encode must invert decode");

} // namespace

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight ASCII bytes at a time become eight characters by widening alone.
    for (; i + 8 <= n; i += 8) {
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + i));
        if (_mm_movemask_epi8(eight) != 0) {
            for (qsizetype j = i; j < i + 8; ++j)
                out[j] = kDecode[in[j]];
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
    }
#endif
    for (; i < n; ++i)
        out[i] = kDecode[in[i]];
    return text;
}

bool holds(QChar c)
{
    const char16_t unit = c.unicode();
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF) || highByteFor(unit) != 0;
}

QByteArray encode(QStringView text)
{
    // Never longer than the text: a surrogate pair shrinks to one "?".
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(encodeInto(text, bytes.data()));
    return bytes;
}

qsizetype encodeInto(QStringView text, char *out)
{
    const char16_t *in = text.utf16();
    const qsizetype n = text.size();
    qsizetype written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Addresses are nearly all ASCII: several characters at a time while
        // they are.
#if defined(__SSE2__)
        while (i + 8 <= n) {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            const __m128i high = _mm_and_si128(eight, _mm_set1_epi16(short(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + written),
                             _mm_packus_epi16(eight, eight));
            written += 8;
            i += 8;
        }
#endif
        while (i + 4 <= n) {
            quint64 four;
            std::memcpy(&four, in + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ull)
                break;
            const char16_t *c = in + i;
            out[written] = char(c[0]);
            out[written + 1] = char(c[1]);
            out[written + 2] = char(c[2]);
            out[written + 3] = char(c[3]);
            written += 4;
            i += 4;
        }
        if (i == n)
            break;
        const char16_t c = in[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[written++] = char(c);
            continue;
        }
        if (const unsigned char b = highByteFor(c)) {
            out[written++] = char(b);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1]))
            ++i;
        out[written++] = '?';
    }
    return written;
}

} // namespace lantrove::cp1252
