#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lantrove {

// A forward-only reader of JSON text that builds nothing the caller does not
// ask for: the caller walks the objects and arrays it cares about and skips
// every other value, whatever its size or depth, without keeping it. JSON as
// its standard has it (control characters inside strings aside): anything
// else makes the reading functions answer false, after which the scanner is
// of no further use.
class JsonScanner {
public:
    enum class Kind { object, array, string, number, literal, invalid };

    explicit JsonScanner(QByteArrayView json, qsizetype from = 0);

    // The kind of the next value, without reading it.
    Kind peek();
    // Where the next value starts, to come back to it with a new scanner.
    qsizetype position();

    // Reads an object; for each member calls onMember(key), which must read or
    // skip the member's value and answer whether that went well. The key's
    // bytes (UTF-8) last until the value is read.
    template <typename OnMember>
    bool readObject(OnMember onMember);
    // Reads an array; for each element calls onElement(), which must read or
    // skip the element and answer whether that went well.
    template <typename OnElement>
    bool readArray(OnElement onElement);

    bool readString(QString &text);
    bool readNumber(double &number);
    bool skipValue();
    // Whether only white space is left.
    bool atEnd();

private:
    void skipSpace();
    bool take(char expected);
    // A string's raw text between its quotes, escapes left in; false when it
    // is malformed or unterminated.
    bool rawString(QByteArrayView &raw);
    // A member's name, decoded to UTF-8 when it holds escapes.
    bool readKey(QByteArrayView &key);
    // A member's name and its colon, skipped.
    bool skipMemberName();
    bool skipNumber();
    bool skipLiteral();
    bool skipScalar();

    QByteArrayView json_;
    qsizetype at_;
    QByteArray keyBuffer_;
};

template <typename OnMember>
bool JsonScanner::readObject(OnMember onMember)
{
    if (!take('{'))
        return false;
    skipSpace();
    if (take('}'))
        return true;
    do {
        skipSpace();
        QByteArrayView key;
        if (!readKey(key))
            return false;
        skipSpace();
        if (!take(':'))
            return false;
        if (!onMember(key))
            return false;
        skipSpace();
    } while (take(','));
    return take('}');
}

template <typename OnElement>
bool JsonScanner::readArray(OnElement onElement)
{
    if (!take('['))
        return false;
    skipSpace();
    if (take(']'))
        return true;
    do {
        if (!onElement())
            return false;
        skipSpace();
    } while (take(','));
    return take(']');
}

} // namespace lantrove
