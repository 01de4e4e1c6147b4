#include "capture/sources/firefoxsession.h"

#include "capture/sources/firefoxwindowtitle.h"
#include "capture/sources/jsonscanner.h"

#include <climits>
#include <cmath>

namespace lantrove {

namespace {

// The layout's walk over the text. Each read function reads one value,
// whatever its type, and answers false only when the text is not JSON.
class SessionReader {
public:
    SessionReader(QByteArrayView json, qsizetype maxTabs) : json_(json), scanner_(json), budget_(maxTabs) {}

    FirefoxSessionReading read()
    {
        FirefoxSessionReading reading;
        if (scanner_.peek() != JsonScanner::Kind::object)
            return {{}, ReadProblem::notUnderstood};
        const bool json = scanner_.readObject([&](QByteArrayView key) {
            if (key == "windows")
                return readList(reading.session.windows, &SessionReader::readWindow);
            if (key == "selectedWindow")
                return readInt(reading.session.selectedWindow);
            return scanner_.skipValue();
        });
        if (!json || !scanner_.atEnd())
            return {{}, ReadProblem::notUnderstood};
        if (budget_ < 0)
            return {{}, ReadProblem::tooLarge};
        return reading;
    }

private:
    // A list of items, each read by readItem; what is not a list is none.
    // Past the budget the items are still read, so that damaged text is told
    // apart from a large one, but no longer kept.
    template <typename Item>
    bool readList(std::vector<Item> &items, bool (SessionReader::*readItem)(Item &))
    {
        items.clear();
        if (scanner_.peek() != JsonScanner::Kind::array)
            return scanner_.skipValue();
        return scanner_.readArray([&] {
            Item item{};
            if (!(this->*readItem)(item))
                return false;
            if (--budget_ >= 0)
                items.push_back(std::move(item));
            return true;
        });
    }

    // An object's members through onMember; what is not an object has none.
    template <typename OnMember>
    bool readMembers(OnMember onMember)
    {
        if (scanner_.peek() != JsonScanner::Kind::object)
            return scanner_.skipValue();
        return scanner_.readObject(onMember);
    }

    bool readWindow(FirefoxWindow &window)
    {
        window.selected = 0;
        return readMembers([&](QByteArrayView key) {
            if (key == "tabs")
                return readList(window.tabs, &SessionReader::readTab);
            if (key == "selected")
                return readInt(window.selected);
            return scanner_.skipValue();
        });
    }

    // The tab's entries are passed over once to count them, then, once its
    // index is known, read again for the one it shows.
    bool readTab(FirefoxTab &tab)
    {
        qsizetype entriesAt = -1;
        int entries = 0;
        int index = 0;
        double lastAccessed = 0;
        const bool json = readMembers([&](QByteArrayView key) {
            if (key == "entries") {
                entriesAt = -1;
                entries = 0;
                if (scanner_.peek() != JsonScanner::Kind::array)
                    return scanner_.skipValue();
                entriesAt = scanner_.position();
                return scanner_.readArray([&] {
                    entries = entries < INT_MAX ? entries + 1 : entries;
                    return scanner_.skipValue();
                });
            }
            if (key == "index")
                return readInt(index);
            if (key == "lastAccessed") {
                lastAccessed = 0;
                if (scanner_.peek() != JsonScanner::Kind::number)
                    return scanner_.skipValue();
                return scanner_.readNumber(lastAccessed);
            }
            return scanner_.skipValue();
        });
        if (!json)
            return false;
        tab = {};
        // Beyond year 9999 or below 1970 counts as not written.
        if (lastAccessed > 0 && lastAccessed < 253402300800000.0)
            tab.lastAccessed = qint64(lastAccessed);
        if (entries == 0)
            return true;
        // Firefox restores the entry at index, held within the entries; the
        // last one without an index.
        const int current = index == 0 ? entries : std::clamp(index, 1, entries);
        JsonScanner again(json_, entriesAt);
        int at = 0;
        return again.readArray([&] {
            if (++at != current)
                return again.skipValue();
            ShownPage page;
            const bool entryJson = readEntry(again, page);
            tab.page = std::move(page);
            return entryJson;
        });
    }

    static bool readEntry(JsonScanner &scanner, ShownPage &page)
    {
        if (scanner.peek() != JsonScanner::Kind::object)
            return scanner.skipValue();
        return scanner.readObject([&](QByteArrayView key) {
            if (key == "url")
                return readText(scanner, page.url);
            if (key == "title")
                return readText(scanner, page.title);
            return scanner.skipValue();
        });
    }

    static bool readText(JsonScanner &scanner, QString &text)
    {
        text.clear();
        if (scanner.peek() != JsonScanner::Kind::string)
            return scanner.skipValue();
        return scanner.readString(text);
    }

    // A whole number within int's range; anything else counts as none.
    bool readInt(int &value)
    {
        value = 0;
        if (scanner_.peek() != JsonScanner::Kind::number)
            return scanner_.skipValue();
        double number = 0;
        if (!scanner_.readNumber(number))
            return false;
        if (number >= INT_MIN && number <= INT_MAX && number == std::trunc(number))
            value = int(number);
        return true;
    }

    QByteArrayView json_;
    JsonScanner scanner_;
    qsizetype budget_;
};

// A 1-based index held within 1..count.
qsizetype heldIndex(int oneBased, qsizetype count)
{
    return std::clamp<qsizetype>(oneBased, 1, count);
}

} // namespace

FirefoxSessionReading readFirefoxSession(QByteArrayView json, qsizetype maxTabs)
{
    return SessionReader(json, maxTabs).read();
}

TitleMatch firefoxTitleMatch(const QString &windowTitle, const ShownPage &page)
{
    if (windowTitle.isEmpty())
        return TitleMatch::unknown;
    const bool shows = firefoxPageTitle(windowTitle).isEmpty() ? firefoxShowsNoTitle(page)
                                                               : windowTitleShows(windowTitle, page);
    return shows ? TitleMatch::shows : TitleMatch::differs;
}

std::vector<PageCandidate> firefoxCandidates(const FirefoxSession &session, const QString &windowTitle,
                                             const QString &profile, bool currentRun)
{
    std::vector<PageCandidate> candidates;
    const qsizetype windowCount = qsizetype(session.windows.size());
    if (windowCount == 0)
        return candidates;
    const qsizetype selectedWindow = heldIndex(session.selectedWindow, windowCount) - 1;
    for (qsizetype w = 0; w < windowCount; ++w) {
        const FirefoxWindow &window = session.windows[size_t(w)];
        if (window.tabs.empty())
            continue;
        const qsizetype selectedTab = heldIndex(window.selected, qsizetype(window.tabs.size())) - 1;
        for (qsizetype t = 0; t < qsizetype(window.tabs.size()); ++t) {
            const FirefoxTab &tab = window.tabs[size_t(t)];
            if (!tab.page)
                continue;
            PageCandidate candidate;
            candidate.page = *tab.page;
            candidate.source = PageSource::session;
            candidate.match = firefoxTitleMatch(windowTitle, *tab.page);
            candidate.profile = profile;
            candidate.window = w + 1;
            candidate.windowUsedLast = w == selectedWindow;
            candidate.selectedTab = t == selectedTab;
            candidate.currentRun = currentRun;
            if (tab.lastAccessed > 0)
                candidate.lastUsed = QDateTime::fromMSecsSinceEpoch(tab.lastAccessed, Qt::UTC);
            candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

PageReading firefoxSessionPage(const FirefoxSession &session, const QString &windowTitle)
{
    if (session.windows.empty())
        return PageReading::failed(ReadProblem::noSession);
    WindowEvidence evidence;
    evidence.settled = true; // the next write may be 15 s away: not waited for
    evidence.privateWindow = firefoxPrivateWindow(windowTitle);
    const PageChoice choice = choosePage(evidence, firefoxCandidates(session, windowTitle));
    if (choice.page)
        return PageReading::found(*choice.page);
    return PageReading::failed(choice.problem);
}

} // namespace lantrove
