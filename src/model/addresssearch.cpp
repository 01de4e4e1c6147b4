#include "model/addresssearch.h"

#include <algorithm>

namespace lantrove {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Line feeds separate the keys: inside a key they become blanks.
void appendKey(QString &keys, QStringView text)
{
    if (isAscii(text)) {
        const qsizetype start = keys.size();
        keys.append(text);
        for (qsizetype i = start; i < keys.size(); ++i) {
            const char16_t c = keys[i].unicode();
            if (c >= u'A' && c <= u'Z')
                keys[i] = QChar(c + 32);
            else if (c == u'\n')
                keys[i] = u' ';
        }
        return;
    }
    QString stripped;
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        stripped.append(c == u'\n' ? QChar(u' ') : c);
    }
    keys.append(stripped.toCaseFolded());
}

} // namespace

QString searchKey(QStringView text)
{
    QString key;
    appendKey(key, text);
    return key;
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
            keys_.append(u'\n');
        }
    }
}

std::vector<AddressPlace> AddressSearch::find(QStringView typed) const
{
    std::vector<AddressPlace> found;
    const QString needle = searchKey(typed.trimmed());
    if (needle.isEmpty())
        return found;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = keys_.indexOf(needle, from);
        if (at < 0)
            break;
        // The key that holds the match; the search goes on after it.
        const auto key = std::upper_bound(starts_.begin(), starts_.end(), at) - 1;
        const std::size_t i = std::size_t(key - starts_.begin());
        found.push_back(places_[i]);
        from = i + 1 < starts_.size() ? starts_[i + 1] : keys_.size();
    }
    return found;
}

} // namespace lantrove
