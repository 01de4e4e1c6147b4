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

} // namespace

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

void AddressNames::set(const QString &address, QStringView name)
{
    QString cleaned = cleanName(name);
    if (cleaned.isEmpty())
        names_.remove(address);
    else
        names_.insert(address, std::move(cleaned));
}

void AddressNames::offer(const QString &address, QStringView name)
{
    if (!names_.contains(address))
        set(address, name);
}

} // namespace lantrove
