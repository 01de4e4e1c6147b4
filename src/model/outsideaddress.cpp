#include "model/outsideaddress.h"

#include <algorithm>

namespace lantrove {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

QString addressFromOutside(QStringView address)
{
    if (std::none_of(address.begin(), address.end(), isControl))
        return address.toString();
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString encoded;
    encoded.reserve(address.size() + 8);
    for (const QChar c : address) {
        if (!isControl(c)) {
            encoded += c;
            continue;
        }
        encoded += u'%';
        encoded += QLatin1Char(kHex[c.unicode() >> 4]);
        encoded += QLatin1Char(kHex[c.unicode() & 0xF]);
    }
    return encoded;
}

QStringList addressesFromOutside(QStringList addresses)
{
    for (QString &address : addresses) {
        if (std::any_of(address.cbegin(), address.cend(), isControl))
            address = addressFromOutside(address);
    }
    return addresses;
}

} // namespace lantrove
