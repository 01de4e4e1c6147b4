// The body of the browser endpoint's /json/list answer, turned into the
// window-information reply and then into the captured address.
#include "capture/extraction.h"
#include "capture/sources/devtoolsendpoint.h"
#include "check.h"
#include "model/outsideaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace lantrove;

namespace {

// The address of the first target of type "page", when the body holds one.
std::optional<QString> firstPageAddress(const QByteArray &body)
{
    for (const QJsonValue &value : QJsonDocument::fromJson(body).array()) {
        const QJsonObject target = value.toObject();
        if (target.value(u"type").toString() == u"page")
            return target.value(u"url").toString();
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzing::bytesOf(data, size).toByteArray();
    const QString info = currentPageFromTargets(body);
    const std::optional<QString> address = firstPageAddress(body);

    FUZZ_CHECK(info.isEmpty() == !address.has_value());
    if (!address)
        return 0;
    FUZZ_CHECK(info.size() >= 5 && info.startsWith(u'"') && info.endsWith(u'"'));
    // The capture gets the page's address back as the files can keep it,
    // unless the address itself holds a quote followed by a comma, which ends
    // the field early.
    if (!address->contains(QStringLiteral("\",")))
        FUZZ_CHECK(ExtraireUrl(info) == addressFromOutside(*address));
    return 0;
}
