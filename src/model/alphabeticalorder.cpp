#include "model/alphabeticalorder.h"

#include "model/prefetch.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace lantrove {

namespace {

// Texts the learnt places must order as the collator does, pair by pair,
// before they are used: blanks, punctuation, hyphens and apostrophes
// (which some collations skip in words), digits, case, ignored controls.
const char *const kProbes[] = {
    "a", "A", "b", "ab", "aB", "a b", "a-b", "a'b", "a_b", "a.b", "a/b", "ab-", "-ab", "'ab",
    "co-op", "coop", "co op", "coo", "a1", "a10", "a2", "1a", "10", "9", "a\x01" "b", "\x01",
    "\x01" "a", "a\tb", "a~", "~", "http://x", "https://x", "HTTP://X", "http://x/", "www.x.fr",
    "x@y", "x#y", "x%20y", "x+y", "x=y", "x&y", "x?y", "x:y", "x;y", "x,y", "(x)", "[x]", "{x}",
    "x|y", "x\\y", "x^y", "x`y", "x$y", "x*y", "x!y", "x\"y", "x<y", "x>y", "\x7f", "zz", "Z",
};

bool isAscii(char16_t c)
{
    return c < 0x80;
}

// Letter case aside, the collator weighs each ASCII character on its own:
// the first differing place decides, and texts of equal places are equal.
// Any other character may change the weights around it (a combining accent,
// the 'l' of "l·"), so the collator answers once one is met before the
// answer or right after the characters that decide it.
std::optional<int> asciiCompare(const AlphabeticalOrder::AsciiPlaces &ascii, QStringView a, QStringView b)
{
    const char16_t *x = a.utf16();
    const char16_t *y = b.utf16();
    const char16_t *const xEnd = x + a.size();
    const char16_t *const yEnd = y + b.size();
    while (x != xEnd && y != yEnd && *x == *y) {
        if (!isAscii(*x))
            return std::nullopt;
        ++x;
        ++y;
    }
    for (;;) {
        while (x != xEnd && isAscii(*x) && ascii.of[*x] == 0)
            ++x;
        while (y != yEnd && isAscii(*y) && ascii.of[*y] == 0)
            ++y;
        if (x == xEnd || y == yEnd)
            break;
        if (!isAscii(*x) || !isAscii(*y))
            return std::nullopt;
        const int xPlace = ascii.of[*x++];
        const int yPlace = ascii.of[*y++];
        if (xPlace == yPlace)
            continue;
        if ((x != xEnd && !isAscii(*x)) || (y != yEnd && !isAscii(*y)))
            return std::nullopt;
        return xPlace < yPlace ? -1 : 1;
    }
    // One text has run out: the other is greater if anything weighed is left.
    const char16_t *rest = x == xEnd ? y : x;
    const char16_t *const restEnd = x == xEnd ? yEnd : xEnd;
    bool weighed = false;
    for (; rest != restEnd; ++rest) {
        if (!isAscii(*rest))
            return std::nullopt;
        weighed = weighed || ascii.of[*rest] != 0;
    }
    if (!weighed)
        return 0;
    return x == xEnd ? -1 : 1;
}

QCollator frenchCollator()
{
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Each character's place from its order among the others; checked on
// texts of several characters, since a collation could weigh a character by
// its neighbours: then the collator answers everything.
AlphabeticalOrder::AsciiPlaces learntPlaces()
{
    const QCollator collator = frenchCollator();
    AlphabeticalOrder::AsciiPlaces ascii;
    const QString base = QStringLiteral("a");
    std::vector<char16_t> weighed;
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString alone(QChar{c});
        if (collator.compare(alone + base, base) != 0 || collator.compare(base + alone, base) != 0)
            weighed.push_back(c);
    }
    std::stable_sort(weighed.begin(), weighed.end(), [&collator](char16_t x, char16_t y) {
        return collator.compare(QString(QChar{x}), QString(QChar{y})) < 0;
    });
    int place = 0;
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        if (i == 0 || collator.compare(QString(QChar{weighed[i - 1]}), QString(QChar{weighed[i]})) != 0)
            ++place;
        ascii.of[weighed[i]] = quint8(place);
    }
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const char *first : kProbes) {
        for (const char *second : kProbes) {
            const QString a = QString::fromLatin1(first);
            const QString b = QString::fromLatin1(second);
            const std::optional<int> answer = asciiCompare(ascii, a, b);
            if (!answer || sign(*answer) != sign(collator.compare(a, b)))
                return ascii;
        }
    }
    ascii.learnt = true;
    return ascii;
}

const AlphabeticalOrder::AsciiPlaces &asciiPlaces()
{
    static const AlphabeticalOrder::AsciiPlaces places = learntPlaces();
    return places;
}

} // namespace

AlphabeticalOrder::AlphabeticalOrder() : collator_(frenchCollator()), ascii_(asciiPlaces()) {}

int AlphabeticalOrder::compare(QStringView a, QStringView b) const
{
    // The collator puts an empty text before any other, even one it ignores whole.
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;
    if (ascii_.learnt) {
        if (const std::optional<int> answer = asciiCompare(ascii_, a, b))
            return *answer;
    }
    return collator_.compare(a, b);
}

// A sort that compares texts sixteen places at a time, each sixteen read
// once per text: the texts are sorted by their first sixteen, then each
// group that shares them by the next sixteen, and so on. A comparison then
// looks at numbers beside each other instead of two texts far apart in
// memory, which is what costs most in a list of a million. A group where a
// text is not all ASCII there is sorted by the whole comparison, on what
// follows the places its texts share.
class ChunkedSort {
public:
    explicit ChunkedSort(const AlphabeticalOrder &order) : order_(order) {}

    // Sixteen places, the first in the high byte of high; 0 past the end.
    struct Chunk {
        quint64 high = 0;
        quint64 low = 0;
        friend bool operator==(const Chunk &, const Chunk &) = default;
        friend bool operator<(const Chunk &a, const Chunk &b)
        {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        }
        bool ended() const { return (low & 0xFF) == 0; }
    };

    struct Entry {
        Chunk chunk; // the sixteen places read last
        const char16_t *text;
        qint32 size;
        qint32 shared; // where the places the entry's group shares end
        qint32 next;   // where the next sixteen begin
        qint32 index;
    };
    using Iterator = std::vector<Entry>::iterator;

    void sort(Iterator first, Iterator last, int depth = 0) const
    {
        while (last - first > 1) {
            if (depth == kDeepest || !readChunks(first, last)) {
                stableSort(first, last, [this](const Entry &a, const Entry &b) { return restCompare(a, b) < 0; });
                return;
            }
            stableSort(first, last, [](const Entry &a, const Entry &b) { return a.chunk < b.chunk; });
            // Each group of equal sixteen that goes on: the texts of one that
            // ended are equal, and stay in their order.
            Iterator group = first;
            while (group != last) {
                const Chunk chunk = group->chunk;
                const Iterator end =
                    std::find_if(group, last, [&chunk](const Entry &e) { return !(e.chunk == chunk); });
                if (!chunk.ended() && end - group > 1) {
                    if (end - group == last - first) {
                        ++depth; // one group: the loop goes on with it, without a call
                        break;
                    }
                    sort(group, end, depth + 1);
                }
                group = end;
            }
            if (group == last)
                return;
        }
    }

private:
    // Past this depth (128 places alike) a group is sorted by the whole
    // comparison, so that the calls never nest deeper.
    static constexpr int kDeepest = 8;
    // Fewer entries are sorted by insertion, with no buffer to allocate.
    static constexpr std::ptrdiff_t kFew = 12;

    template <typename Less>
    static void stableSort(Iterator first, Iterator last, Less less)
    {
        if (last - first > kFew) {
            std::stable_sort(first, last, less);
            return;
        }
        for (Iterator i = first + 1; i < last; ++i) {
            Entry moved = *i;
            Iterator j = i;
            for (; j != first && less(moved, j[-1]); --j)
                *j = j[-1];
            *j = moved;
        }
    }

    // The texts of a group have the same places up to where they share
    // them, all ASCII, with an ASCII character there: the collator weighs
    // that beginning alike in both, and its answer for the rest is its
    // answer for the whole. Not for a rest that is empty, though, as the
    // collator puts an empty text before any other.
    int restCompare(const Entry &a, const Entry &b) const
    {
        if (a.shared == a.size || b.shared == b.size)
            return order_.compare(QStringView(a.text, a.size), QStringView(b.text, b.size));
        return order_.compare(QStringView(a.text + a.shared, a.size - a.shared),
                              QStringView(b.text + b.shared, b.size - b.shared));
    }

    // The next sixteen places of each text, the texts far ahead asked for
    // meanwhile: after the first sixteen they lie all over memory.
    bool readChunks(Iterator first, Iterator last) const
    {
        for (Iterator e = first; e != last; ++e)
            e->shared = e->next;
        constexpr std::ptrdiff_t kAhead = 16;
        for (Iterator e = first; e != last; ++e) {
            if (last - e > kAhead)
                prefetch(e[kAhead].text + e[kAhead].next);
            if (!readChunk(*e))
                return false;
        }
        return true;
    }

    // The next sixteen places of a text; false when it is not all ASCII
    // there, or right after, where a character could join the last one.
    bool readChunk(Entry &e) const
    {
        const char16_t *at = e.text + e.next;
        const char16_t *const end = e.text + e.size;
        quint64 halves[2] = {0, 0};
        for (quint64 &half : halves) {
            int count = 0;
            while (count < 8 && at != end) {
                const char16_t c = *at++;
                if (!isAscii(c))
                    return false;
                if (const quint8 place = order_.ascii_.of[c]) {
                    half = half << 8 | place;
                    ++count;
                }
            }
            if (count > 0)
                half <<= 8 * (8 - count);
        }
        if (at != end && !isAscii(*at))
            return false;
        e.chunk = {halves[0], halves[1]};
        e.next = qint32(at - e.text);
        return true;
    }

    const AlphabeticalOrder &order_;
};

void AlphabeticalOrder::sort(QStringList &items) const
{
    std::vector<ChunkedSort::Entry> entries;
    entries.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &text = items.at(i);
        entries.push_back({{}, reinterpret_cast<const char16_t *>(text.constData()), qint32(text.size()), 0, 0, qint32(i)});
    }
    // The empty texts come first, as the collator puts them.
    const auto texts = std::stable_partition(entries.begin(), entries.end(),
                                             [](const ChunkedSort::Entry &e) { return e.size == 0; });
    if (ascii_.learnt)
        ChunkedSort(*this).sort(texts, entries.end());
    else
        std::stable_sort(texts, entries.end(), [this](const ChunkedSort::Entry &a, const ChunkedSort::Entry &b) {
            return compare(QStringView(a.text, a.size), QStringView(b.text, b.size)) < 0;
        });
    QStringList sorted;
    sorted.reserve(items.size());
    for (const ChunkedSort::Entry &entry : entries)
        sorted.append(std::move(items[entry.index]));
    items = std::move(sorted);
}

} // namespace lantrove
