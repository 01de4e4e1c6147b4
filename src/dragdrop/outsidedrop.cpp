#include "dragdrop/outsidedrop.h"

#include "dragdrop/htmllinks.h"
#include "model/arrivingname.h"
#include "model/outsideaddress.h"

#include <QMimeData>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace lantrove {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kHtml = QStringLiteral("text/html");

// The length of a text in UTF-8, counted without making it.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800 || c.isSurrogate()) // a pair takes 2 + 2 bytes
            bytes += 2;
        else
            bytes += 3;
    }
    return bytes;
}

// A control character other than tab, or a line or paragraph separator (a
// line end of plain text, which a link or a title line may hold).
bool holdsControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if ((c.category() == QChar::Other_Control && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

// One line as an address, or nothing.
std::optional<QString> addressOfLine(QStringView line)
{
    const QStringView address = line.trimmed();
    if (address.isEmpty() || holdsControlCharacter(address) || utf8Length(address) > kMaxDroppedLineBytes)
        return std::nullopt;
    return addressFromOutside(address);
}

void addLine(QStringList &addresses, QStringView line)
{
    if (std::optional<QString> address = addressOfLine(line))
        addresses.append(std::move(*address));
}

QStringView withoutTrailingNuls(QStringView text)
{
    while (!text.isEmpty() && text.back() == QChar(u'\0'))
        text.chop(1);
    return text;
}

bool isLineEnd(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\v': case u'\f': case u'\r': case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Calls take(line) for every line; CR LF ends one line, every other line end
// ends one line by itself.
template <typename Take>
void forEachLine(QStringView text, bool (*endsLine)(QChar), Take take)
{
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!endsLine(text[at]))
            continue;
        take(text.sliced(start, at - start));
        if (text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n'))
            ++at;
        start = at + 1;
    }
    if (start < text.size())
        take(text.sliced(start));
}

bool isLf(QChar c)
{
    return c == QLatin1Char('\n');
}

// UTF-16 text as browsers write it (their machine's byte order, mostly
// without a byte-order mark), or UTF-8: text in UTF-8 holds no NUL byte
// before its end, while the UTF-16 of an address holds one in every ASCII
// character.
QString decodeUtf16OrUtf8(QByteArrayView bytes)
{
    const auto byte = [&](qsizetype at) { return quint8(bytes[at]); };
    std::optional<QStringConverter::Encoding> encoding;
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
        encoding = QStringConverter::Utf16LE;
    else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)
        encoding = QStringConverter::Utf16BE;
    else {
        qsizetype end = bytes.size();
        while (end > 0 && byte(end - 1) == 0)
            --end;
        qsizetype nulsAtEven = 0, nulsAtOdd = 0;
        for (qsizetype at = 0; at < end; ++at) {
            if (byte(at) == 0)
                ++(at % 2 ? nulsAtOdd : nulsAtEven);
        }
        if (nulsAtEven + nulsAtOdd > 0)
            encoding = nulsAtOdd >= nulsAtEven ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        else
            return QString::fromUtf8(bytes.first(end));
    }
    QStringDecoder decode(*encoding);
    return decode(bytes);
}

} // namespace

QStringList addressesFromUriList(QByteArrayView bytes)
{
    const QString text = fromUtf8KeepingBytes(bytes);
    QStringList addresses;
    // A lone CR ends no line of the list: it stays in its line, which is
    // then left out like any line with a control character. Cut there, the
    // line would give two addresses no site has.
    forEachLine(withoutTrailingNuls(text), isLf, [&](QStringView line) {
        if (!line.trimmed().startsWith(QLatin1Char('#')))
            addLine(addresses, line);
    });
    return addresses;
}

QList<TitledAddress> titledAddressesFromMozUrl(QByteArrayView bytes)
{
    const QString text = decodeUtf16OrUtf8(bytes);
    QList<TitledAddress> addresses;
    // Only LF parts the lines, so that a title holding any other line end
    // cannot shift the pairs.
    bool isAddress = true;
    bool titleDue = false; // the line after a usable address is its title
    forEachLine(withoutTrailingNuls(text), isLf, [&](QStringView line) {
        if (isAddress) {
            std::optional<QString> address = addressOfLine(line);
            titleDue = address.has_value();
            if (address)
                addresses.append({std::move(*address), {}});
        } else if (titleDue) {
            addresses.back().title = line.toString();
        }
        isAddress = !isAddress;
    });
    return addresses;
}

QStringList addressesFromMozUrl(QByteArrayView bytes)
{
    QStringList addresses;
    for (TitledAddress &titled : titledAddressesFromMozUrl(bytes))
        addresses.append(std::move(titled.address));
    return addresses;
}

QStringList addressesFromText(QStringView text)
{
    QStringList addresses;
    forEachLine(withoutTrailingNuls(text), isLineEnd, [&](QStringView line) { addLine(addresses, line); });
    return addresses;
}

QHash<QString, QString> namesFromHtml(QByteArrayView bytes)
{
    QHash<QString, QString> names;
    for (const HtmlLink &link : linksOfHtml(decodeUtf16OrUtf8(bytes))) {
        const std::optional<QString> address = addressOfLine(link.href);
        if (!address || names.contains(*address))
            continue;
        if (QString name = arrivingName(link.text, *address); !name.isEmpty())
            names.insert(*address, std::move(name));
    }
    return names;
}

namespace {

QStringList addressesOfDrop(const QMimeData &data, const QList<TitledAddress> &fromMozUrlTitled)
{
    // Qt on X11 lists text/x-moz-url as text/uri-list and gives its first
    // link only: the type with more links wins.
    QStringList fromUriList =
        data.hasFormat(kUriList) ? addressesFromUriList(data.data(kUriList)) : QStringList();
    if (fromMozUrlTitled.size() > fromUriList.size()) {
        QStringList fromMozUrl;
        for (const TitledAddress &titled : fromMozUrlTitled)
            fromMozUrl.append(titled.address);
        return fromMozUrl;
    }
    if (!fromUriList.isEmpty())
        return fromUriList;
    // Qt's text() falls back on the links of a drop without text; only a
    // text that the drop itself carries counts here. Its raw UTF-8 keeps the
    // bytes that are not UTF-8.
    const QStringList formats = data.formats();
    if (formats.contains(kPlainUtf8))
        return addressesFromText(fromUtf8KeepingBytes(data.data(kPlainUtf8)));
    const bool hasText = std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format.startsWith(QLatin1StringView("text/plain"));
    });
    return hasText ? addressesFromText(data.text()) : QStringList();
}

} // namespace

QStringList addressesFromDrop(const QMimeData &data, const std::optional<QByteArray> &mozUrlAsSent)
{
    return addressesOfDrop(data, titledAddressesFromMozUrl(mozUrlAsSent ? *mozUrlAsSent : data.data(kMozUrl)));
}

DroppedAddresses namedAddressesFromDrop(const QMimeData &data, const std::optional<QByteArray> &mozUrlAsSent)
{
    const QList<TitledAddress> titled =
        titledAddressesFromMozUrl(mozUrlAsSent ? *mozUrlAsSent : data.data(kMozUrl));
    DroppedAddresses drop{addressesOfDrop(data, titled), {}};
    if (drop.addresses.isEmpty())
        return drop;
    const QSet<QString> dropped(drop.addresses.cbegin(), drop.addresses.cend());
    for (const TitledAddress &each : titled) {
        if (!dropped.contains(each.address) || drop.names.contains(each.address))
            continue;
        if (QString name = arrivingName(each.title, each.address); !name.isEmpty())
            drop.names.insert(each.address, std::move(name));
    }
    if (drop.names.size() < dropped.size() && data.hasFormat(kHtml)) {
        const QHash<QString, QString> fromHtml = namesFromHtml(data.data(kHtml));
        for (auto it = fromHtml.cbegin(); it != fromHtml.cend(); ++it) {
            if (dropped.contains(it.key()) && !drop.names.contains(it.key()))
                drop.names.insert(it.key(), it.value());
        }
    }
    return drop;
}

} // namespace lantrove
