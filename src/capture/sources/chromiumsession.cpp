#include "capture/sources/chromiumsession.h"

#include <QBuffer>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>

namespace lantrove {

namespace {

// The file: "SNSS", a 32-bit version, then commands, each a 16-bit size
// (counting the id byte), an id byte and a payload; numbers are little-endian.
// Version 1 files are plain commands. Version 3 (what Chromium 156 writes in
// Sessions/) adds a marker command after the first full picture of the
// browser; a file without it is still being made. Versions 2, 4 and 5 are
// encrypted (156 writes a version 5 copy in Sessions_Encrypted/).
constexpr char kMagic[] = {'S', 'N', 'S', 'S'};
constexpr qint32 kPlainVersion = 1;
constexpr qint32 kPlainVersionWithMarker = 3;

// The commands that tell which page each window shows. The others are
// skipped: Chromium 156 also writes 9 (window type), 12 (pinned), 14 (bounds),
// 15 (app name), 19 (storage), 21 (last active time), 23 (workspace),
// 25 (tab group), 31 (window title), 32 (all workspaces), 34 (extra data).
// Seen written by 156: a navigation is written when it commits, with an empty
// title, and again with its title only when the tab leaves it; activating a
// window writes 20; a new page after going back writes 24.
enum Command : quint8 {
    setTabWindow = 0,               // window id, tab id
    setTabIndexInWindow = 2,        // tab id, place in the tab strip
    prunedFromBack = 5,             // tab id, count kept (older form)
    updateTabNavigation = 6,        // a pickle: tab id, index, address, title, ...
    setSelectedNavigationIndex = 7, // tab id, index
    setSelectedTabInIndex = 8,      // window id, place of the selected tab (-1: none)
    prunedFromFront = 11,           // tab id, count removed (older form)
    tabClosed = 16,                 // tab id, padding, 64-bit time
    windowClosed = 17,              // window id, padding, 64-bit time
    setActiveWindow = 20,           // window id
    pathPruned = 24,                // tab id, index, count
    initialStateMarker = 255,       // no payload
};

struct Navigation {
    qint32 index = 0;
    QByteArray url;
    QString title;
};

struct Tab {
    std::optional<qint32> window;
    qint32 place = -1;
    qint32 selected = -1; // a navigation index, not a position
    // Sorted by index.
    std::vector<Navigation> navigations;
};

struct Window {
    qint32 selectedPlace = 0;
    quint64 activatedAt = 0; // 0: never
};

// Little-endian reads from a payload, failing past its end.
class Payload {
public:
    explicit Payload(QByteArrayView bytes) : bytes_(bytes) {}

    bool int32(qint32 &value)
    {
        if (bytes_.size() - at_ < 4)
            return false;
        value = qFromLittleEndian<qint32>(bytes_.data() + at_);
        at_ += 4;
        return true;
    }
    // Pickled data: a size, then the bytes padded to a multiple of four.
    bool bytes(qsizetype size, QByteArrayView &value)
    {
        if (size < 0 || size > bytes_.size() - at_)
            return false;
        value = bytes_.sliced(at_, size);
        at_ += std::min<qsizetype>((size + 3) & ~qsizetype(3), bytes_.size() - at_);
        return true;
    }
    QByteArrayView rest() const { return bytes_.sliced(at_); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// What a navigation kept costs: its address, its title and its own room.
qsizetype keptBytes(const Navigation &navigation)
{
    return 64 + navigation.url.size() + navigation.title.size() * 2;
}

// The browser's own replay, kept to what the shown pages need.
class Replay {
public:
    explicit Replay(const ChromiumSessionLimits &limits) : limits_(limits) {}

    // False once past a limit.
    bool apply(quint8 id, QByteArrayView bytes);
    bool markerSeen() const { return markerSeen_; }
    ChromiumSession result() const;

private:
    Tab *tab(qint32 id);
    Window *window(qint32 id);
    void updateNavigation(QByteArrayView pickle);
    void pruneFromBack(Tab &tab, qint32 index);
    void pruneFromFront(Tab &tab, qint32 count);
    void prunePath(Tab &tab, qint32 index, qint32 count);
    void erase(Tab &tab, std::vector<Navigation>::iterator from, std::vector<Navigation>::iterator to);

    // Counts work against the limit; false once past it.
    bool spend(qint64 units)
    {
        work_ += units;
        if (work_ > limits_.maxWork)
            tooLarge_ = true;
        return !tooLarge_;
    }

    const ChromiumSessionLimits &limits_;
    qint64 work_ = 0;
    // Ordered maps: the browser breaks ties between tabs by id.
    std::map<qint32, Tab> tabs_;
    std::map<qint32, Window> windows_;
    quint64 activations_ = 0;
    qint64 kept_ = 0;
    bool markerSeen_ = false;
    bool tooLarge_ = false;
};

Tab *Replay::tab(qint32 id)
{
    const auto found = tabs_.find(id);
    if (found != tabs_.end())
        return &found->second;
    if (qsizetype(tabs_.size()) >= limits_.maxTabs) {
        tooLarge_ = true;
        return nullptr;
    }
    return &tabs_[id];
}

Window *Replay::window(qint32 id)
{
    const auto found = windows_.find(id);
    if (found != windows_.end())
        return &found->second;
    if (qsizetype(windows_.size()) >= limits_.maxWindows) {
        tooLarge_ = true;
        return nullptr;
    }
    return &windows_[id];
}

bool Replay::apply(quint8 id, QByteArrayView bytes)
{
    if (!spend(1 + bytes.size() / 256))
        return false;
    Payload payload(bytes);
    qint32 first = 0;
    qint32 second = 0;
    qint32 third = 0;
    // A command too short for its payload is skipped, as if unknown.
    const auto two = [&] { return payload.int32(first) && payload.int32(second); };
    switch (id) {
    case setTabWindow:
        if (two()) {
            if (window(first))
                if (Tab *t = tab(second))
                    t->window = first;
        }
        break;
    case setTabIndexInWindow:
        if (two())
            if (Tab *t = tab(first))
                t->place = second;
        break;
    case updateTabNavigation:
        updateNavigation(bytes);
        break;
    case setSelectedNavigationIndex:
        if (two())
            if (Tab *t = tab(first))
                t->selected = second;
        break;
    case setSelectedTabInIndex:
        if (two())
            if (Window *w = window(first))
                w->selectedPlace = second;
        break;
    case prunedFromBack:
        if (two())
            if (Tab *t = tab(first))
                pruneFromBack(*t, second);
        break;
    case prunedFromFront:
        if (two())
            if (Tab *t = tab(first))
                pruneFromFront(*t, second);
        break;
    case pathPruned:
        if (two() && payload.int32(third))
            if (Tab *t = tab(first))
                prunePath(*t, second, third);
        break;
    case tabClosed:
        if (payload.int32(first)) {
            const auto found = tabs_.find(first);
            if (found != tabs_.end()) {
                erase(found->second, found->second.navigations.begin(), found->second.navigations.end());
                tabs_.erase(found);
            }
        }
        break;
    case windowClosed:
        // Its tabs stay, as in the browser, but no longer count: a window
        // named again later has them back.
        if (payload.int32(first))
            windows_.erase(first);
        break;
    case setActiveWindow:
        if (payload.int32(first))
            if (Window *w = window(first))
                w->activatedAt = ++activations_;
        break;
    case initialStateMarker:
        markerSeen_ = true;
        break;
    default:
        break;
    }
    return !tooLarge_;
}

// The pickle of a navigation: its payload size, then the tab id, the
// navigation's index, its address (8-bit) and its title (UTF-16, a count of
// 16-bit units), then fields that do not matter here.
// The first navigation at or after an index: the browser's rule for indexes
// that name no navigation.
template <typename Navigations>
auto closestAtOrAfter(Navigations &navigations, qint32 index)
{
    return std::lower_bound(navigations.begin(), navigations.end(), index,
                            [](const Navigation &n, qint32 i) { return n.index < i; });
}

void Replay::updateNavigation(QByteArrayView bytes)
{
    Payload pickle(bytes);
    qint32 size = 0;
    if (!pickle.int32(size) || size < 0 || size > pickle.rest().size())
        return;
    Payload fields(pickle.rest().first(size));
    qint32 tabId = 0;
    Navigation navigation;
    qint32 urlSize = 0;
    qint32 titleUnits = 0;
    QByteArrayView url;
    QByteArrayView title;
    if (!fields.int32(tabId) || !fields.int32(navigation.index) || !fields.int32(urlSize) ||
        !fields.bytes(urlSize, url) || !fields.int32(titleUnits) || titleUnits < 0 ||
        titleUnits > fields.rest().size() / 2 || !fields.bytes(qsizetype(titleUnits) * 2, title))
        return;
    Tab *t = tab(tabId);
    if (!t)
        return;
    navigation.url = url.toByteArray();
    navigation.title = QString(reinterpret_cast<const QChar *>(title.data()), titleUnits);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (QChar &unit : navigation.title)
            unit = QChar(qFromLittleEndian(unit.unicode()));
    }

    auto at = closestAtOrAfter(t->navigations, navigation.index);
    const bool replaces = at != t->navigations.end() && at->index == navigation.index;
    if (!replaces && qsizetype(t->navigations.size()) >= limits_.maxNavigationsPerTab) {
        tooLarge_ = true;
        return;
    }
    kept_ += keptBytes(navigation) - (replaces ? keptBytes(*at) : 0);
    if (kept_ > limits_.maxKeptBytes) {
        tooLarge_ = true;
        return;
    }
    if (replaces)
        *at = std::move(navigation);
    else
        t->navigations.insert(at, std::move(navigation));
}

void Replay::erase(Tab &tab, std::vector<Navigation>::iterator from, std::vector<Navigation>::iterator to)
{
    // Those after the removed ones move too.
    spend(tab.navigations.end() - from);
    for (auto it = from; it != to; ++it)
        kept_ -= keptBytes(*it);
    tab.navigations.erase(from, to);
}

void Replay::pruneFromBack(Tab &tab, qint32 index)
{
    tab.selected = qint32(std::max<qint64>(-1, std::min<qint64>(tab.selected, qint64(index) - 1)));
    erase(tab, closestAtOrAfter(tab.navigations, index), tab.navigations.end());
}

void Replay::pruneFromFront(Tab &tab, qint32 count)
{
    if (count <= 0)
        return;
    tab.selected = qint32(std::max<qint64>(-1, qint64(tab.selected) - count));
    erase(tab, tab.navigations.begin(), closestAtOrAfter(tab.navigations, count));
    spend(qint64(tab.navigations.size()));
    for (Navigation &navigation : tab.navigations)
        navigation.index -= count;
}

// The newer form: `count` navigations from `index` on are gone, the later
// ones move down.
void Replay::prunePath(Tab &tab, qint32 index, qint32 count)
{
    if (index < 0 || count <= 0)
        return;
    const qint64 end = qint64(index) + count;
    if (tab.selected >= end)
        tab.selected = qint32(tab.selected - count);
    else if (tab.selected >= index)
        tab.selected = index - 1;
    const auto from = closestAtOrAfter(tab.navigations, index);
    const auto to = std::find_if(from, tab.navigations.end(),
                                 [end](const Navigation &n) { return n.index >= end; });
    erase(tab, from, to);
    spend(tab.navigations.end() - closestAtOrAfter(tab.navigations, index));
    for (auto it = closestAtOrAfter(tab.navigations, index); it != tab.navigations.end(); ++it)
        it->index = qint32(it->index - count);
}

ChromiumSession Replay::result() const
{
    // The tabs with a page of each open window, in tab-strip order (ties by
    // tab id, as the browser sorts them).
    std::map<qint32, std::vector<std::pair<qint32, const Tab *>>> strips;
    for (const auto &[id, tab] : tabs_) {
        if (tab.window && !tab.navigations.empty() && windows_.count(*tab.window))
            strips[*tab.window].emplace_back(tab.place, &tab);
    }
    ChromiumSession session;
    session.activations = activations_;
    quint64 latest = 0;
    for (auto &[windowId, strip] : strips) {
        std::stable_sort(strip.begin(), strip.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        const Window &window = windows_.at(windowId);
        const qsizetype place = std::clamp<qsizetype>(window.selectedPlace, 0, strip.size() - 1);
        const Tab &tab = *strip[place].second;
        auto shown = closestAtOrAfter(tab.navigations, tab.selected);
        if (shown == tab.navigations.end())
            --shown;
        session.windows.push_back({windowId, {QString::fromUtf8(shown->url), shown->title}});
        if (window.activatedAt > latest) {
            latest = window.activatedAt;
            session.activeWindow = windowId;
        }
    }
    return session;
}

// The device's bytes, read in large pieces: a file of millions of tiny
// commands costs no call to the device per command.
class PieceReader {
public:
    explicit PieceReader(QIODevice &device) : device_(device), buffer_(1024 * 1024, Qt::Uninitialized) {}

    // Up to `size` bytes at the current place, fewer where the device ends
    // first; -1 when it fails. A pipe hands them out in pieces.
    qsizetype available(qsizetype size)
    {
        if (end_ - at_ >= size)
            return size;
        std::memmove(buffer_.data(), buffer_.constData() + at_, size_t(end_ - at_));
        end_ -= at_;
        at_ = 0;
        while (end_ < size) {
            const qint64 read = device_.read(buffer_.data() + end_, buffer_.size() - end_);
            if (read < 0)
                return -1;
            if (read == 0)
                break;
            end_ += read;
        }
        return std::min(size, end_);
    }
    QByteArrayView peek(qsizetype size) const { return QByteArrayView(buffer_).sliced(at_, size); }
    void skip(qsizetype size) { at_ += size; }

private:
    QIODevice &device_;
    QByteArray buffer_; // room for the largest command
    qsizetype at_ = 0;
    qsizetype end_ = 0;
};

} // namespace

ChromiumSessionReading readChromiumSession(QIODevice &device, const ChromiumSessionLimits &limits)
{
    const auto failed = [](ReadProblem problem) { return ChromiumSessionReading{{}, problem}; };
    if (!device.isSequential() && device.size() > limits.maxBytes)
        return failed(ReadProblem::tooLarge);

    PieceReader reader(device);
    const qsizetype headSize = reader.available(8);
    if (headSize < 0)
        return failed(ReadProblem::unreadable);
    const QByteArrayView head = reader.peek(headSize);
    if (head.size() < 8) {
        // Nothing yet, or the first bytes of a file being made.
        const QByteArrayView magic(kMagic, 4);
        const bool begun = magic.startsWith(head.first(std::min<qsizetype>(head.size(), 4)));
        return failed(begun ? ReadProblem::noSession : ReadProblem::notUnderstood);
    }
    const qint32 version = qFromLittleEndian<qint32>(head.data() + 4);
    if (!head.startsWith(QByteArrayView(kMagic, 4)) ||
        (version != kPlainVersion && version != kPlainVersionWithMarker))
        return failed(ReadProblem::notUnderstood);
    reader.skip(8);

    Replay replay(limits);
    qint64 consumed = 8;
    for (;;) {
        const qsizetype got = reader.available(2);
        if (got < 0)
            return failed(ReadProblem::unreadable);
        if (got < 2)
            break;
        // A size of 0 cannot be: the rest is damaged and left out.
        const quint16 size = qFromLittleEndian<quint16>(reader.peek(2).data());
        if (size == 0)
            break;
        const qsizetype read = reader.available(2 + size);
        if (read < 0)
            return failed(ReadProblem::unreadable);
        if (read < 2 + size)
            break; // cut off while the browser writes
        consumed += 2 + size;
        if (consumed > limits.maxBytes)
            return failed(ReadProblem::tooLarge);
        const QByteArrayView command = reader.peek(2 + size).sliced(2);
        if (!replay.apply(quint8(command.at(0)), command.sliced(1)))
            return failed(ReadProblem::tooLarge);
        reader.skip(2 + size);
    }
    if (version == kPlainVersionWithMarker && !replay.markerSeen())
        return failed(ReadProblem::noSession);
    ChromiumSessionReading reading{replay.result(), ReadProblem::none};
    if (reading.session.windows.empty())
        reading.problem = ReadProblem::noSession;
    return reading;
}

ChromiumSessionReading readChromiumSession(QByteArrayView bytes, const ChromiumSessionLimits &limits)
{
    QByteArray copy = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readChromiumSession(buffer, limits);
}

} // namespace lantrove
