// A Chromium session file, replayed whole and as it arrives in pieces, then
// the page chosen for a window title: the same answer either way, within the
// limits, and always one of the pages the file holds.
#include "capture/sources/chromiumsession.h"
#include "capture/sources/chromiumshownpage.h"
#include "check.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace lantrove;

namespace {

// The bytes handed out a few at a time, as from a pipe.
class Trickle : public QIODevice {
public:
    Trickle(QByteArrayView bytes, qint64 piece) : bytes_(bytes), piece_(piece)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 take = std::min({max, piece_, qint64(bytes_.size() - at_)});
        std::memcpy(data, bytes_.data() + at_, size_t(take));
        at_ += take;
        return take;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView bytes_;
    qint64 piece_;
    qsizetype at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The seeds are real session files: the size of the pieces comes from
    // the input's length.
    const qint64 piece = qint64(size % 61) + 1;
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);

    ChromiumSessionLimits limits;
    limits.maxWindows = 8;
    limits.maxTabs = 16;
    limits.maxNavigationsPerTab = 8;
    limits.maxKeptBytes = 4096;
    const ChromiumSessionReading whole = readChromiumSession(bytes, limits);
    Trickle trickle(bytes, piece);
    const ChromiumSessionReading pieces = readChromiumSession(trickle, limits);
    FUZZ_CHECK(whole == pieces);

    const ChromiumSession &session = whole.session;
    FUZZ_CHECK((whole.problem == ReadProblem::none) == !session.windows.empty());
    FUZZ_CHECK(qsizetype(session.windows.size()) <= limits.maxWindows);
    std::set<qint32> ids;
    qint64 text = 0;
    for (const ChromiumWindowPage &window : session.windows) {
        FUZZ_CHECK(ids.insert(window.windowId).second);
        text += window.page.title.size() * 2;
    }
    FUZZ_CHECK(text <= limits.maxKeptBytes);
    FUZZ_CHECK(!session.activeWindow || ids.count(*session.activeWindow));
    FUZZ_CHECK(std::is_sorted(session.windows.begin(), session.windows.end(),
                              [](const auto &a, const auto &b) { return a.windowId < b.windowId; }));

    // A window title made of the first window's page, and one of nothing.
    for (const QString &title : {session.windows.empty()
                                     ? QString()
                                     : session.windows.front().page.title + QStringLiteral(" - Chromium"),
                                 QStringLiteral("Ailleurs - Chromium")}) {
        ChromiumWindowView window;
        window.title = title;
        for (const bool settled : {false, true}) {
            const PageChoice choice = chooseChromiumPage(
                {{QStringLiteral("/p/Default/Sessions/Session_1"), QDateTime(), session}}, {}, window, settled);
            FUZZ_CHECK(choice.page.has_value() == (choice.problem == ReadProblem::none));
            if (!choice.page)
                continue;
            // Never a page whose written title the window does not show.
            FUZZ_CHECK(std::any_of(session.windows.begin(), session.windows.end(), [&](const ChromiumWindowPage &w) {
                return w.page == *choice.page && chromiumTitleMatch(title, w.page) != TitleMatch::differs;
            }));
            FUZZ_CHECK(settled || chromiumTitleMatch(title, *choice.page) == TitleMatch::shows);
        }
    }
    return 0;
}
