#include "model/addresssearch.h"

#include "model/prefetch.h"
#include "model/readableaddress.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <thread>

namespace lantrove {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The key of a text that is not all ASCII: decomposed, its accents dropped,
// case folded. Line feeds, which separate the keys, become blanks.
QString foldedKey(QStringView text)
{
    QString stripped;
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        stripped.append(c == u'\n' ? QChar(u' ') : c);
    }
    return stripped.toCaseFolded();
}

// Appends a text's key in UTF-8, whose matches of a UTF-8 needle fall on
// whole characters: the search runs over bytes, at the speed of memchr.
void appendKey(QByteArray &keys, QStringView text);

// An address stored as browsers store it is found by what it reads too:
// its readable form and that form's words follow its key, each after a line
// feed, which no needle holds.
void appendAddressKey(QByteArray &keys, const QString &address)
{
    appendKey(keys, address);
    if (const QString readable = readableAddress(address); !readable.isEmpty()) {
        keys.append('\n');
        appendKey(keys, readable);
        keys.append('\n');
        appendKey(keys, wordsOf(readable));
    }
}

void appendKey(QByteArray &keys, QStringView text)
{
    if (!isAscii(text)) {
        keys.append(foldedKey(text).toUtf8());
        return;
    }
    const qsizetype start = keys.size();
    keys.resize(start + text.size());
    char *out = keys.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = char(u >= u'A' && u <= u'Z' ? u + 32 : u == u'\n' ? u' ' : u);
    }
}

// The first place of a needle in [from, end), or null. Its first byte is
// looked for with memchr and the rest compared in place: a search that finds
// a match in nearly every key restarts at each key, and this restart costs
// nothing to set up, unlike memmem's.
const char *findBytes(const char *from, const char *end, const QByteArray &needle)
{
    const char first = needle[0];
    const std::size_t rest = std::size_t(needle.size() - 1);
    while (std::size_t(end - from) > rest) {
        const auto *hit = static_cast<const char *>(std::memchr(from, first, std::size_t(end - from) - rest));
        if (!hit)
            return nullptr;
        if (std::memcmp(hit + 1, needle.constData() + 1, rest) == 0)
            return hit;
        from = hit + 1;
    }
    return nullptr;
}

// Runs a search of keys first to last over a few parts of [0, count) at
// once when they hold much text: one core alone reads memory more slowly
// than several. The parts' keys come back in order.
template <typename SearchPart>
std::vector<quint32> inParts(std::size_t count, qsizetype bytes, const SearchPart &searchPart)
{
    constexpr qsizetype kBytesPerPart = 4 * 1024 * 1024;
    constexpr int kMostParts = 8;
    const int parts = int(std::clamp<qsizetype>(bytes / kBytesPerPart, 1,
                                                std::min(QThread::idealThreadCount(), kMostParts)));
    if (parts == 1 || count < std::size_t(parts))
        return searchPart(std::size_t(0), count);
    std::vector<std::vector<quint32>> found;
    found.resize(std::size_t(parts));
    std::vector<std::thread> threads;
    for (int part = 1; part < parts; ++part) {
        threads.emplace_back([&, part] {
            found[std::size_t(part)] = searchPart(count * std::size_t(part) / std::size_t(parts),
                                                  count * std::size_t(part + 1) / std::size_t(parts));
        });
    }
    found[0] = searchPart(std::size_t(0), count / std::size_t(parts));
    for (std::thread &thread : threads)
        thread.join();
    std::vector<quint32> all;
    std::size_t total = 0;
    for (const std::vector<quint32> &some : found)
        total += some.size();
    all.reserve(total);
    for (const std::vector<quint32> &some : found)
        all.insert(all.end(), some.begin(), some.end());
    return all;
}

// Appends the keys of a list, each followed by a line feed, and where each
// begins in keys.
void appendKeys(const QStringList &addresses, const AddressNames *names, QByteArray &keys,
                std::vector<qsizetype> &starts)
{
    const bool named = names && names->count() > 0;
    for (int i = 0; i < addresses.size(); ++i) {
        // Each address lies apart: those ahead are asked for meanwhile.
        constexpr int kAhead = 8;
        if (i + kAhead < addresses.size())
            prefetch(addresses[i + kAhead].constData());
        starts.push_back(keys.size());
        appendAddressKey(keys, addresses[i]);
        if (named) {
            if (const QString name = names->name(addresses[i]); !name.isEmpty()) {
                keys.append('\n');
                appendKey(keys, name);
            }
        }
        keys.append('\n');
    }
}

qsizetype keysSize(const QStringList &addresses)
{
    qsizetype total = 0;
    for (const QString &address : addresses)
        total += address.size() + 1;
    return total;
}

} // namespace

QString searchKey(QStringView text)
{
    return isAscii(text) ? text.toString().toLower().replace(u'\n', u' ') : foldedKey(text);
}

void AddressSearch::index(const std::vector<List> &lists)
{
    qsizetype total = 0;
    std::size_t count = 0;
    for (const List &list : lists) {
        count += std::size_t(list.addresses->size());
        total += keysSize(*list.addresses);
    }
    lists_ = lists;
    firstKeys_.clear();
    // The memory of the last index is kept: fresh memory costs more to touch.
    keys_.truncate(0);
    keys_.reserve(total);
    starts_.clear();
    starts_.reserve(count);
    places_.clear();
    places_.reserve(count);
    lastNeedle_.clear();
    lastFound_.clear();
    for (const List &list : lists) {
        firstKeys_.push_back(places_.size());
        appendKeys(*list.addresses, names_, keys_, starts_);
        for (int i = 0; i < list.addresses->size(); ++i)
            places_.push_back({list.source, i});
    }
    firstKeys_.push_back(places_.size());
}

void AddressSearch::reindex(int source)
{
    const auto list = std::find_if(lists_.begin(), lists_.end(), [source](const List &l) { return l.source == source; });
    if (list == lists_.end())
        return;
    const std::size_t row = std::size_t(list - lists_.begin());
    const std::size_t first = firstKeys_[row];
    const std::size_t oldCount = firstKeys_[row + 1] - first;
    const auto byteAt = [this](std::size_t key) { return key < starts_.size() ? starts_[key] : keys_.size(); };
    const qsizetype byteStart = byteAt(first);
    const qsizetype oldBytes = byteAt(first + oldCount) - byteStart;

    QByteArray keys;
    keys.reserve(keysSize(*list->addresses));
    std::vector<qsizetype> starts;
    starts.reserve(std::size_t(list->addresses->size()));
    appendKeys(*list->addresses, names_, keys, starts);
    const std::size_t newCount = starts.size();

    // The other lists' keys move by as much as this one's grew or shrank.
    keys_.replace(byteStart, oldBytes, keys);
    const qsizetype moved = keys.size() - oldBytes;
    for (qsizetype &start : starts)
        start += byteStart;
    starts_.erase(starts_.begin() + qsizetype(first), starts_.begin() + qsizetype(first + oldCount));
    starts_.insert(starts_.begin() + qsizetype(first), starts.begin(), starts.end());
    for (std::size_t key = first + newCount; key < starts_.size(); ++key)
        starts_[key] += moved;
    places_.erase(places_.begin() + qsizetype(first), places_.begin() + qsizetype(first + oldCount));
    std::vector<AddressPlace> places;
    places.reserve(newCount);
    for (std::size_t i = 0; i < newCount; ++i)
        places.push_back({source, int(i)});
    places_.insert(places_.begin() + qsizetype(first), places.begin(), places.end());
    for (std::size_t later = row + 1; later < firstKeys_.size(); ++later)
        firstKeys_[later] = firstKeys_[later] - oldCount + newCount;
    lastNeedle_.clear();
    lastFound_.clear();
}

std::vector<quint32> AddressSearch::keysHolding(const QByteArray &needle, std::size_t first,
                                                std::size_t last) const
{
    std::vector<quint32> found;
    if (first == last)
        return found;
    const char *const begin = keys_.constData();
    const char *const end = last < starts_.size() ? begin + starts_[last] : begin + keys_.size();
    const char *from = begin + starts_[first];
    std::size_t next = first; // matches come in order: the next key is at or after this one
    while (from < end) {
        const char *hit = findBytes(from, end, needle);
        if (!hit)
            break;
        const qsizetype at = hit - begin;
        // The key that holds the match, walked to: short needles match nearly
        // every key, long ones few, and either way the walk is one pass.
        std::size_t i = next;
        while (i + 1 < last && starts_[i + 1] <= at)
            ++i;
        found.push_back(quint32(i));
        next = i + 1;
        from = next < last ? begin + starts_[next] : end;
    }
    return found;
}

std::vector<quint32> AddressSearch::keysHolding(const QByteArray &needle, const std::vector<quint32> &among,
                                                std::size_t first, std::size_t last) const
{
    std::vector<quint32> found;
    const char *const begin = keys_.constData();
    for (std::size_t n = first; n < last; ++n) {
        // The keys lie apart: those ahead are asked for meanwhile.
        constexpr std::size_t kAhead = 8;
        if (n + kAhead < last)
            prefetch(begin + starts_[among[n + kAhead]]);
        // Each key ends at its line feed, which no needle holds.
        const quint32 i = among[n];
        const char *const key = begin + starts_[i];
        const char *const keyEnd = i + 1 < starts_.size() ? begin + starts_[i + 1] : begin + keys_.size();
        if (findBytes(key, keyEnd, needle))
            found.push_back(i);
    }
    return found;
}

std::vector<AddressPlace> AddressSearch::find(QStringView typed)
{
    std::vector<AddressPlace> found;
    const QByteArray needle = searchKey(typed.trimmed()).toUtf8();
    if (needle.isEmpty()) {
        lastNeedle_.clear();
        lastFound_.clear();
        return found;
    }
    // A key that holds the needle holds any part of it.
    std::vector<quint32> keys;
    if (!lastNeedle_.isEmpty() && needle.contains(lastNeedle_)) {
        // Keys apart from each other cost about as much as a few hundred
        // bytes read in a row each.
        constexpr qsizetype kCostOfAKeyApart = 256;
        keys = inParts(lastFound_.size(), qsizetype(lastFound_.size()) * kCostOfAKeyApart,
                       [&](std::size_t first, std::size_t last) {
            return keysHolding(needle, lastFound_, first, last);
        });
    } else {
        keys = inParts(starts_.size(), keys_.size(), [&](std::size_t first, std::size_t last) {
            return keysHolding(needle, first, last);
        });
    }
    lastNeedle_ = needle;
    lastFound_ = std::move(keys);
    found.reserve(lastFound_.size());
    for (const quint32 i : lastFound_)
        found.push_back(places_[i]);
    return found;
}

} // namespace lantrove
