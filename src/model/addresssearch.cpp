#include "model/addresssearch.h"

#include <algorithm>
#include <cstring>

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

} // namespace

QString searchKey(QStringView text)
{
    return isAscii(text) ? text.toString().toLower().replace(u'\n', u' ') : foldedKey(text);
}

void AddressSearch::index(const std::vector<List> &lists)
{
    qsizetype total = 0;
    qsizetype count = 0;
    for (const List &list : lists) {
        count += list.addresses->size();
        for (const QString &address : *list.addresses)
            total += address.size() + 1;
    }
    keys_.clear();
    keys_.reserve(total);
    starts_.clear();
    starts_.reserve(count);
    places_.clear();
    places_.reserve(count);
    for (const List &list : lists) {
        for (int i = 0; i < list.addresses->size(); ++i) {
            starts_.push_back(keys_.size());
            places_.push_back({list.source, i});
            appendKey(keys_, (*list.addresses)[i]);
            keys_.append('\n');
        }
    }
}

std::vector<AddressPlace> AddressSearch::find(QStringView typed) const
{
    std::vector<AddressPlace> found;
    const QByteArray needle = searchKey(typed.trimmed()).toUtf8();
    if (needle.isEmpty())
        return found;
    const char *const begin = keys_.constData();
    const char *const end = begin + keys_.size();
    const char *from = begin;
    std::size_t next = 0; // matches come in order: the next key is at or after this one
    while (from < end) {
        const char *hit = findBytes(from, end, needle);
        if (!hit)
            break;
        const qsizetype at = hit - begin;
        // The key that holds the match, walked to: short needles match nearly
        // every key, long ones few, and either way the walk is one pass.
        std::size_t i = next;
        while (i + 1 < starts_.size() && starts_[i + 1] <= at)
            ++i;
        found.push_back(places_[i]);
        next = i + 1;
        from = next < starts_.size() ? begin + starts_[next] : end;
    }
    return found;
}

} // namespace lantrove
