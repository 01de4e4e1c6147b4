#include "model/arrivingname.h"

#include "model/addressnames.h"
#include "model/readableaddress.h"

namespace lantrove {

namespace {

// "https://a.example/" as a browser shows it in place of a title:
// "a.example/", "a.example".
QStringView withoutSchemeAndEndSlash(QStringView address)
{
    if (const qsizetype scheme = address.indexOf(u"://"); scheme > 0)
        address = address.sliced(scheme + 3);
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

bool isOnlyTheAddress(const QString &name, const QString &address)
{
    if (name.compare(address, Qt::CaseInsensitive) == 0)
        return true;
    const QStringView bare = withoutSchemeAndEndSlash(name);
    if (bare.compare(withoutSchemeAndEndSlash(address), Qt::CaseInsensitive) == 0)
        return true;
    const QString readable = readableAddress(address);
    return !readable.isEmpty() && bare.compare(withoutSchemeAndEndSlash(readable), Qt::CaseInsensitive) == 0;
}

} // namespace

QString arrivingName(QStringView text, const QString &address)
{
    QString name = cleanName(text);
    if (isOnlyTheAddress(name, address))
        return {};
    return name;
}

} // namespace lantrove
