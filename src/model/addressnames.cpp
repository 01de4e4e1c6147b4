#include "model/addressnames.h"

namespace lantrove {

namespace {

bool readsAsBlank(QChar c)
{
    // Control characters, the line and paragraph separators, and every other
    // kind of blank.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c.isSpace();
}

// Whether a name is kept as it is, told by comparisons alone: the names a
// file gives back were cleaned when they were kept.
bool alreadyClean(QStringView raw)
{
    if (raw.size() > kMaxNameLength || raw.isEmpty())
        return raw.isEmpty();
    if (raw.front() == u' ' || raw.back() == u' ' || raw.back().isHighSurrogate())
        return false;
    char16_t previous = 0;
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0xA0) || (u == u' ' && previous == u' '))
            return false;
        if (u >= 0x1680 && (u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
                            u == 0x202F || u == 0x205F || u == 0x3000))
            return false;
        previous = u;
    }
    return true;
}

} // namespace

QString cleanName(const QString &raw)
{
    return alreadyClean(raw) ? raw : cleanName(QStringView(raw));
}

QString cleanName(QStringView raw)
{
    QString name;
    name.reserve(std::min(raw.size(), kMaxNameLength));
    bool blank = false;
    for (const QChar c : raw) {
        if (readsAsBlank(c)) {
            blank = !name.isEmpty();
            continue;
        }
        if (blank) {
            if (name.size() + 1 >= kMaxNameLength)
                break;
            name.append(QLatin1Char(' '));
            blank = false;
        }
        if (name.size() >= kMaxNameLength)
            break;
        name.append(c);
    }
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    return name;
}

void AddressNames::set(const QString &address, const QString &name)
{
    QString cleaned = cleanName(name);
    if (cleaned.isEmpty())
        names_.remove(address);
    else
        names_.insert(address, std::move(cleaned));
}

void AddressNames::offer(const QString &address, const QString &name)
{
    if (!names_.contains(address))
        set(address, name);
}

} // namespace lantrove
