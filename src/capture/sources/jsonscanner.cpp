#include "capture/sources/jsonscanner.h"

#include <charconv>
#include <limits>
#include <string>

namespace lantrove {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character of a simple escape ("\n" ...), or 0 for none.
char simpleEscape(char c)
{
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return 0;
    }
}

// The UTF-16 unit of "\uXXXX" at the start of escape (which starts after the
// backslash at 'u'); rawString has checked its four digits.
char16_t unicodeEscape(QByteArrayView escape)
{
    char16_t unit = 0;
    for (int i = 1; i <= 4; ++i)
        unit = char16_t(unit << 4 | hexValue(escape[i]));
    return unit;
}

// Calls onText for each run of raw bytes and onUnit for each escape
// of a checked raw string.
template <typename OnText, typename OnUnit>
void decodeEscapes(QByteArrayView raw, OnText onText, OnUnit onUnit)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        onText(raw.sliced(start, i - start));
        const char kind = raw[i + 1];
        if (kind == 'u') {
            onUnit(unicodeEscape(raw.sliced(i + 1, 5)));
            i += 5;
        } else {
            onUnit(char16_t(simpleEscape(kind)));
            i += 1;
        }
        start = i + 1;
    }
    onText(raw.sliced(start));
}

} // namespace

JsonScanner::JsonScanner(QByteArrayView json, qsizetype from) : json_(json), at_(from) {}

void JsonScanner::skipSpace()
{
    while (at_ < json_.size()) {
        const char c = json_[at_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++at_;
    }
}

bool JsonScanner::take(char expected)
{
    if (at_ < json_.size() && json_[at_] == expected) {
        ++at_;
        return true;
    }
    return false;
}

JsonScanner::Kind JsonScanner::peek()
{
    skipSpace();
    if (at_ >= json_.size())
        return Kind::invalid;
    const char c = json_[at_];
    switch (c) {
    case '{': return Kind::object;
    case '[': return Kind::array;
    case '"': return Kind::string;
    case 't':
    case 'f':
    case 'n': return Kind::literal;
    default: return (c == '-' || isDigit(c)) ? Kind::number : Kind::invalid;
    }
}

qsizetype JsonScanner::position()
{
    skipSpace();
    return at_;
}

bool JsonScanner::atEnd()
{
    skipSpace();
    return at_ == json_.size();
}

bool JsonScanner::rawString(QByteArrayView &raw)
{
    if (!take('"'))
        return false;
    const qsizetype start = at_;
    const qsizetype size = json_.size();
    while (at_ < size) {
        const char c = json_[at_];
        if (c == '"') {
            raw = json_.sliced(start, at_ - start);
            ++at_;
            return true;
        }
        if (c != '\\') {
            ++at_;
            continue;
        }
        if (at_ + 1 >= size)
            return false;
        const char kind = json_[at_ + 1];
        if (kind == 'u') {
            if (at_ + 5 >= size)
                return false;
            for (int i = 2; i <= 5; ++i) {
                if (hexValue(json_[at_ + i]) < 0)
                    return false;
            }
            at_ += 6;
        } else if (simpleEscape(kind) != 0) {
            at_ += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool JsonScanner::readKey(QByteArrayView &key)
{
    QByteArrayView raw;
    if (!rawString(raw))
        return false;
    if (!raw.contains('\\')) {
        key = raw;
        return true;
    }
    // Escaped names are rare; through UTF-16 so that surrogate pairs join.
    QString decoded;
    decodeEscapes(
        raw, [&](QByteArrayView text) { decoded += QString::fromUtf8(text); },
        [&](char16_t unit) { decoded += QChar(unit); });
    keyBuffer_ = decoded.toUtf8();
    key = keyBuffer_;
    return true;
}

bool JsonScanner::skipMemberName()
{
    QByteArrayView name;
    skipSpace();
    if (!rawString(name))
        return false;
    skipSpace();
    return take(':');
}

bool JsonScanner::readString(QString &text)
{
    QByteArrayView raw;
    if (peek() != Kind::string || !rawString(raw))
        return false;
    if (!raw.contains('\\')) {
        text = QString::fromUtf8(raw);
        return true;
    }
    text.clear();
    decodeEscapes(
        raw, [&](QByteArrayView run) { text += QString::fromUtf8(run); },
        [&](char16_t unit) { text += QChar(unit); });
    return true;
}

bool JsonScanner::skipNumber()
{
    const qsizetype size = json_.size();
    const auto digits = [&] {
        const qsizetype start = at_;
        while (at_ < size && isDigit(json_[at_]))
            ++at_;
        return at_ > start;
    };
    take('-');
    if (take('0')) {
        // No leading zeros.
    } else if (!digits()) {
        return false;
    }
    if (take('.') && !digits())
        return false;
    if (at_ < size && (json_[at_] == 'e' || json_[at_] == 'E')) {
        ++at_;
        if (!take('+'))
            take('-');
        if (!digits())
            return false;
    }
    return true;
}

bool JsonScanner::readNumber(double &number)
{
    if (peek() != Kind::number)
        return false;
    const qsizetype start = at_;
    if (!skipNumber())
        return false;
    const char *first = json_.data() + start;
    const char *last = json_.data() + at_;
    const std::from_chars_result result = std::from_chars(first, last, number);
    // Beyond a double's range: still JSON, but no number this program uses.
    if (result.ec == std::errc::result_out_of_range)
        number = std::numeric_limits<double>::quiet_NaN();
    return result.ptr == last || result.ec == std::errc::result_out_of_range;
}

bool JsonScanner::skipLiteral()
{
    for (const QByteArrayView literal : {QByteArrayView("true"), QByteArrayView("false"),
                                         QByteArrayView("null")}) {
        if (json_.sliced(at_).startsWith(literal)) {
            at_ += literal.size();
            return true;
        }
    }
    return false;
}

bool JsonScanner::skipScalar()
{
    QByteArrayView raw;
    switch (peek()) {
    case Kind::string: return rawString(raw);
    case Kind::number: return skipNumber();
    case Kind::literal: return skipLiteral();
    default: return false;
    }
}

// Without recursion: the open objects and arrays are a stack of bytes, so
// that no depth of nesting can exhaust the program's stack.
bool JsonScanner::skipValue()
{
    std::string open;
    for (;;) {
        // A value is due.
        const Kind kind = peek();
        if (kind == Kind::object || kind == Kind::array) {
            const char closing = kind == Kind::object ? '}' : ']';
            ++at_;
            skipSpace();
            if (!take(closing)) {
                open.push_back(closing);
                if (kind == Kind::object && !skipMemberName())
                    return false;
                continue;
            }
        } else if (!skipScalar()) {
            return false;
        }
        // A value has ended: close what it ends, or go on to the next one.
        for (;;) {
            if (open.empty())
                return true;
            skipSpace();
            if (take(open.back())) {
                open.pop_back();
                continue;
            }
            if (!take(','))
                return false;
            if (open.back() == '}' && !skipMemberName())
                return false;
            break;
        }
    }
}

} // namespace lantrove
