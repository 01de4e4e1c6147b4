// A drop from another program as the program reads it: the first byte says
// which format the rest is (text/uri-list, text/x-moz-url, plain text as
// UTF-16 units of any value, or the HTML of its links), and every address
// taken must be clean: one line, nothing the files' code page lacks, and
// written already as addressFromOutside() writes it; every name it gives is
// kept as it came.
#include "check.h"
#include "dragdrop/outsidedrop.h"
#include "model/addressnames.h"
#include "model/outsideaddress.h"
#include "storage/cp1252.h"

#include <QString>

using namespace lantrove;

namespace {

bool isClean(const QString &address)
{
    if (address.isEmpty() || address.trimmed() != address || addressFromOutside(address) != address)
        return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control || !cp1252::holds(c))
            return false;
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest = fuzzing::bytesOf(data + 1, size - 1);
    QStringList addresses;
    switch (data[0] % 4) {
    case 0:
        addresses = addressesFromUriList(rest);
        for (const QString &address : addresses)
            FUZZ_CHECK(!address.startsWith(QLatin1Char('#')));
        break;
    case 1:
        addresses = addressesFromMozUrl(rest);
        break;
    case 2: {
        const QHash<QString, QString> names = namesFromHtml(rest);
        for (auto name = names.cbegin(); name != names.cend(); ++name) {
            FUZZ_CHECK(!name.value().isEmpty() && cleanName(name.value()) == name.value());
            addresses.append(name.key());
        }
        for (const QList<TitledAddress> titled = titledAddressesFromMozUrl(rest); const TitledAddress &one : titled)
            FUZZ_CHECK(isClean(one.address));
        break;
    }
    default:
        addresses = addressesFromText(
            QString::fromUtf16(reinterpret_cast<const char16_t *>(rest.data()), rest.size() / 2));
        break;
    }
    for (const QString &address : addresses)
        FUZZ_CHECK(isClean(address));
    return 0;
}
