#include "storage/inifile.h"

#include "storage/cp1252.h"
#include "storage/linefile.h"

#include <algorithm>
#include <limits>

namespace lantrove {

namespace {

// Only spaces and tabs count: QString::trimmed() would also eat a
// non-breaking space (byte 0xA0), which is text in this code page.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool isBlankLine(QStringView line)
{
    return trimBlanks(line).isEmpty();
}

// A line whose first non-blank character is "[" opens a section, even when
// its "]" is missing: the name then runs to the end of the line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView text = trimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    QStringView name = text.sliced(1);
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name = name.first(close);
    return trimBlanks(name);
}

// Lines without "=" hold no key (comments, stray text).
std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return trimBlanks(line.first(equals));
}

// Qt's case-insensitive comparison folds accented letters too ("é" and "É").
bool sameName(QStringView a, QStringView b)
{
    return trimBlanks(a).compare(trimBlanks(b), Qt::CaseInsensitive) == 0;
}

struct Place {
    std::optional<std::size_t> header; // the section's "[...]" line
    std::size_t end = 0;               // one past the section's last line
    std::optional<std::size_t> key;    // the key's line inside the section
};

// The first section of that name and the first key of that name in it win;
// lines before any section belong to none.
template <typename Lines>
Place locate(const Lines &lines, QStringView section, QStringView key)
{
    Place place;
    const std::size_t count = lines.size();
    std::size_t i = 0;
    for (; i < count; ++i) {
        const auto name = sectionName(lines[i].text);
        if (name && sameName(*name, section)) {
            place.header = i;
            break;
        }
    }
    if (!place.header)
        return place;
    for (i = *place.header + 1; i < count; ++i) {
        const QString &text = lines[i].text;
        if (sectionName(text))
            break;
        if (!place.key) {
            const auto name = keyName(text);
            if (name && sameName(*name, key))
                place.key = i;
        }
    }
    place.end = i;
    return place;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Up to 32 bits; leading zeros are free, a value beyond 0xFFFFFFFF is none.
std::optional<quint64> hexValue(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return value;
}

} // namespace

IniFile IniFile::fromBytes(QByteArrayView bytes)
{
    IniFile file;
    forEachLine(bytes, [&file](QByteArrayView line, QByteArrayView ending) {
        file.lines_.push_back({cp1252::decode(line), ending.toByteArray()});
    });
    return file;
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    for (const Line &line : lines_) {
        bytes += cp1252::encode(line.text);
        bytes += line.ending;
    }
    return bytes;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const Place place = locate(lines_, section, key);
    if (!place.key)
        return std::nullopt;
    const QString &line = lines_[*place.key].text;
    QStringView text = trimBlanks(QStringView(line).sliced(line.indexOf(u'=') + 1));
    // Order: blanks, then quotes, then the length cut, so that a quoted value
    // of exactly the longest length comes back whole.
    if (text.size() >= 2 && text.front() == text.back()
        && (text.front() == u'"' || text.front() == u'\''))
        text = text.sliced(1, text.size() - 2);
    return text.first(std::min<qsizetype>(text.size(), kMaxValueLength)).toString();
}

bool IniFile::hasSection() const
{
    return std::any_of(lines_.begin(), lines_.end(), [](const Line &line) { return sectionName(line.text); });
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

// A line break inside a value would leave its tail in the file as a stray
// line, or as a section or key of its own: each one is written as a blank.
void IniFile::writeString(const QString &givenSection, const QString &givenKey,
                          const QString &value)
{
    const QString section = onOneLine(givenSection);
    const QString key = onOneLine(givenKey);
    const QString line = key + u'=' + onOneLine(value);
    const Place place = locate(lines_, section, key);
    if (place.key) {
        lines_[*place.key].text = line;
        return;
    }

    // New lines end with CR LF; a last line without an end gets one first so
    // that nothing is glued to it.
    const auto insert = [this](std::size_t at, const QString &text) {
        if (at > 0 && lines_[at - 1].ending.isEmpty())
            lines_[at - 1].ending = "\r\n";
        lines_.insert(lines_.begin() + std::ptrdiff_t(at), Line{text, "\r\n"});
    };

    if (!place.header) {
        insert(lines_.size(), u'[' + section + u']');
        insert(lines_.size(), line);
        return;
    }
    // After the section's last non-blank line: blank lines that part it from
    // the next section stay where they are.
    std::size_t at = place.end;
    while (at > *place.header + 1 && isBlankLine(lines_[at - 1].text))
        --at;
    insert(at, line);
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

std::optional<qint32> IniFile::parseInteger(const QString &text)
{
    // "0x" alone is not a hexadecimal prefix: it falls to the decimal reading
    // and fails there.
    const qsizetype hexPrefix =
        text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X")) ? 2
        : text.startsWith(u'$')                                               ? 1
                                                                              : 0;
    if (hexPrefix > 0) {
        const auto v = hexValue(QStringView(text).sliced(hexPrefix));
        return v ? std::optional<qint32>(qint32(quint32(*v))) : std::nullopt;
    }

    QStringView digits(text);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
    const quint64 limit = quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(c.unicode() - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
}

} // namespace lantrove
