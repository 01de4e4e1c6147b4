#include "model/outsideaddress.h"

#include "storage/cp1252.h"

#include <QUrl>

#include <algorithm>

namespace lantrove {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool keptAsItIs(QChar c)
{
    return !isControl(c) && cp1252::holds(c);
}

bool lackedByTheCodePage(QChar c)
{
    return !cp1252::holds(c);
}

void appendPercentEncoded(QString &out, const QByteArray &bytes)
{
    for (const char byte : bytes) {
        out += u'%';
        // The cast matters where char is signed: 0xD0 would be negative and index outside the
        // table. As a quint8 it gives 0xD and 0x0, hence "%D0".
        out += QLatin1Char(kHex[quint8(byte) >> 4]);
        out += QLatin1Char(kHex[quint8(byte) & 0xF]);
    }
}

// The characters of text, each one the files cannot keep percent-encoded.
// A lone surrogate has no UTF-8 of its own: it stands for the replacement
// character, as in a browser.
void appendEncoded(QString &out, QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (keptAsItIs(c)) {
            out += c;
            continue;
        }
        qsizetype length = 1;
        // Both halves of a surrogate pair are converted together, since neither has a UTF-8 form
        // alone: U+1F600 comes out as "%F0%9F%98%80".
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            length = 2;
        if (length == 1 && c.isSurrogate())
            appendPercentEncoded(out, QByteArrayLiteral("\xEF\xBF\xBD"));
        else
            appendPercentEncoded(out, text.sliced(at, length).toUtf8());
        // The loop's own step passes one unit; this passes the second half of a pair.
        at += length - 1;
    }
}

// Where the host of "scheme://[user@]host[:port]/..." stands; empty when the
// address has no such host.
struct Span {
    qsizetype start = 0, size = 0;
};

// An address without a scheme, as a browser's address box takes it
// ("пример.рф/путь", "www.пример.рф:8080"): a name of letters, digits,
// hyphens and at least one inner dot, then perhaps a port, up to the path.
// Anything else (a word, a sentence, "mailto:", "C:\\") names no host.
Span schemelessHostOf(QStringView address)
{
    const qsizetype start = address.startsWith(u"//") ? 2 : 0;
    qsizetype end = start;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#')
        ++end;
    if (const qsizetype colon = address.sliced(start, end - start).indexOf(u':'); colon >= 0) {
        const QStringView port = address.sliced(start + colon + 1, end - start - colon - 1);
        if (!std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {};
        end = start + colon;
    }
    const QStringView host = address.sliced(start, end - start);
    const bool isName = std::all_of(host.begin(), host.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'.';
    });
    if (!isName || host.indexOf(u'.') <= 0 || host.endsWith(u'.'))
        return {};
    return {start, end - start};
}

Span hostOf(QStringView address)
{
    const qsizetype slashes = address.indexOf(u"://");
    const QStringView scheme = address.first(std::max<qsizetype>(slashes, 0));
    const bool isScheme = !scheme.isEmpty() && scheme[0].isLetter() &&
                          std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
                              return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
                          });
    if (!isScheme)
        return schemelessHostOf(address);
    qsizetype start = slashes + 3;
    qsizetype end = start;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#')
        ++end;
    if (const qsizetype at = address.sliced(start, end - start).lastIndexOf(u'@'); at >= 0)
        start += at + 1;
    // A port follows the last colon, unless it is inside an IPv6 address.
    const QStringView hostAndPort = address.sliced(start, end - start);
    if (const qsizetype colon = hostAndPort.lastIndexOf(u':');
        colon >= 0 && !hostAndPort.sliced(colon).contains(u']'))
        end = start + colon;
    return {start, end - start};
}

} // namespace

QString addressFromOutside(QStringView address)
{
    if (std::all_of(address.begin(), address.end(), keptAsItIs))
        return address.toString();
    QString encoded;
    encoded.reserve(address.size() + 16);
    const Span host = hostOf(address);
    const QStringView hostText = address.sliced(host.start, host.size);
    // A host is converted for a character the code page lacks, not for a control character: "é"
    // alone leaves the host as it is.
    if (std::any_of(hostText.begin(), hostText.end(), lackedByTheCodePage)) {
        // A name that IDNA refuses keeps its characters, percent-encoded.
        if (const QByteArray ace = QUrl::toAce(hostText.toString()); !ace.isEmpty()) {
            appendEncoded(encoded, address.first(host.start));
            encoded += QLatin1StringView(ace);
            appendEncoded(encoded, address.sliced(host.start + host.size));
            return encoded;
        }
    }
    appendEncoded(encoded, address);
    return encoded;
}

QStringList addressesFromOutside(QStringList addresses)
{
    for (QString &address : addresses) {
        // Testing through cbegin and cend leaves a shared string undetached, so addresses that
        // need no change are not copied.
        if (!std::all_of(address.cbegin(), address.cend(), keptAsItIs))
            address = addressFromOutside(address);
    }
    return addresses;
}

QString fromUtf8KeepingBytes(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype at) { return quint8(bytes[at]); };
    const auto isContinuation = [&](qsizetype at) { return at < bytes.size() && (byte(at) & 0xC0) == 0x80; };
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const quint8 lead = byte(at);
        qsizetype length = 0;
        char32_t lowest = 0;
        // Lead bytes that match no branch (0x80 to 0xC1, 0xF5 and above) keep length 0 and end up
        // as "%XX". lowest is the smallest code that needs the given length.
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, lowest = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, lowest = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, lowest = 0x10000;
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For D0 9C, 0xD0 gives 0x10, and 0x10 << 6 | 0x1C is U+041C.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (qsizetype next = 1; next < length && length > 1; ++next) {
            if (!isContinuation(at + next)) {
                length = 0;
                break;
            }
            code = (code << 6) | (byte(at + next) & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no
        // UTF-8 either.
        if (length > 1 && (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            length = 0;
        if (length == 0) {
            // One byte is given up, not the whole sequence, so the bytes after it get their own
            // chance: E9 41 becomes "%E9A".
            appendPercentEncoded(text, QByteArray(1, char(lead)));
            ++at;
            continue;
        }
        text += QStringView(QChar::fromUcs4(code));
        at += length;
    }
    return text;
}

} // namespace lantrove
