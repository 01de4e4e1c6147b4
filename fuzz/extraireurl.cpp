// The window-information reply as the capture takes it: cut at its first
// zero, then the address cut out by ExtraireUrl.
#include "capture/extraction.h"
#include "check.h"
#include "storage/cp1252.h"

using namespace lantrove;

namespace {

class ReplyingBrowser : public ExternalBrowser {
public:
    explicit ReplyingBrowser(QString reply) : reply_(std::move(reply)) {}
    bool findAndRaise() override { return true; }
    QString windowInformation() override { return reply_; }

private:
    QString reply_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest becomes text: single bytes, or
    // UTF-16 units with any value (lone surrogates included).
    const QByteArrayView rest = fuzzing::bytesOf(data + 1, size - 1);
    const QString reply =
        (data[0] & 1) ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest.data()),
                                           rest.size() / 2)
                      : cp1252::decode(rest);

    ReplyingBrowser browser(reply);
    const QString info = LireInfoFenetre(browser, QStringLiteral("IExplore"));
    FUZZ_CHECK(!info.contains(QChar(u'\0')));
    FUZZ_CHECK(reply.startsWith(info));

    // The address is always the text right after the first character.
    const QString address = ExtraireUrl(info);
    FUZZ_CHECK(address.isEmpty() || QStringView(info).sliced(1).startsWith(address));

    // Without any double quote after the first character, the cut is the
    // plain one: n = c - 3 characters from the second, c the first comma's
    // 1-based position.
    if (!QStringView(info).mid(1).contains(u'"')) {
        const qsizetype n = info.indexOf(u',') + 1 - 3;
        FUZZ_CHECK(address == (n > 0 ? info.mid(1, n) : QString()));
    }
    return 0;
}
