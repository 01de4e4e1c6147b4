// A drop from another program as the program reads it: the first byte says
// which format the rest is (text/uri-list, text/x-moz-url, or plain text as
// UTF-16 units of any value), and every address taken must be one line of
// the input, clean but for its tabs, which are percent-encoded.
#include "check.h"
#include "dragdrop/outsidedrop.h"
#include "model/outsideaddress.h"

#include <QString>

using namespace lantrove;

namespace {

bool isClean(const QString &address)
{
    if (address.isEmpty() || address.trimmed() != address || address.toUtf8().size() > kMaxDroppedLineBytes)
        return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control)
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
    QString input;
    switch (data[0] % 3) {
    case 0:
        addresses = addressesFromUriList(rest);
        input = QString::fromUtf8(rest);
        for (const QString &address : addresses)
            FUZZ_CHECK(!address.startsWith(QLatin1Char('#')));
        break;
    case 1:
        addresses = addressesFromMozUrl(rest);
        break;
    default:
        input = QString::fromUtf16(reinterpret_cast<const char16_t *>(rest.data()), rest.size() / 2);
        addresses = addressesFromText(input);
        break;
    }
    // Encoding maps each character on its own, so a line's encoded form is
    // found in the encoded input.
    const QString encodedInput = addressFromOutside(input);
    for (const QString &address : addresses) {
        FUZZ_CHECK(isClean(address));
        FUZZ_CHECK(input.isEmpty() || encodedInput.contains(address));
    }
    return 0;
}
