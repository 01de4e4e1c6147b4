#include "capture/sources/firefoxwindowtitle.h"

#include <optional>

namespace lantrove {

namespace {

// Pages that Firefox shows under its name alone whatever their title.
constexpr QStringView kNewTabPages[] = {u"about:newtab", u"about:home", u"about:privatebrowsing",
                                        u"about:blank"};

// The names Firefox builds give themselves in their windows' titles, and
// those that a private window's mark follows, in the browser's language
// ("Mozilla Firefox Privater Modus", "Mozilla Firefox — navegação privativa").
constexpr QStringView kBrowserNames[] = {
    u"Mozilla Firefox", u"Firefox",     u"Firefox Nightly",    u"Firefox Developer Edition",
    u"Firefox Beta",    u"Firefox ESR", u"Mozilla Firefox ESR"};
constexpr QStringView kMarkedNames[] = {u"Mozilla Firefox", u"Firefox"};

// What Firefox adds to its name in a private window, for builds of other
// names, in the languages it is most often run in here.
constexpr QStringView kPrivateMarks[] = {u"Private Browsing", u"Navigation privée"};

bool startsWithWord(QStringView text, QStringView word)
{
    return text.startsWith(word) && (text.size() == word.size() || text[word.size()].isSpace());
}

// A window's title cut in two: the page's title ends at pageEnd, the
// browser's name begins at nameStart, after the dash between them.
struct TitleCut {
    qsizetype pageEnd = 0;
    qsizetype nameStart = 0;
};

// The cut before the last dash that one of the browser's names follows, else
// before the last dash; a title that starts with a name is a name alone.
TitleCut cutOf(QStringView title)
{
    std::optional<TitleCut> named;
    for (QStringView separator : kTitleSeparators) {
        for (QStringView name : kMarkedNames) {
            const QString dashed = separator.toString() + name.toString();
            for (qsizetype at = title.lastIndexOf(dashed); at >= 0;
                 at = at > 0 ? title.lastIndexOf(dashed, at - 1) : -1) {
                if (startsWithWord(title.sliced(at + separator.size()), name)) {
                    if (!named || at > named->pageEnd)
                        named = TitleCut{at, at + separator.size()};
                    break;
                }
            }
        }
    }
    if (named)
        return *named;
    for (QStringView name : kMarkedNames) {
        if (startsWithWord(title, name))
            return {};
    }
    TitleCut cut;
    for (QStringView separator : kTitleSeparators) {
        if (const qsizetype at = title.lastIndexOf(separator); at >= 0 && at + separator.size() > cut.nameStart)
            cut = {at, at + separator.size()};
    }
    return cut;
}

} // namespace

bool firefoxPrivateWindow(const QString &windowTitle)
{
    const QStringView name = QStringView(windowTitle).sliced(cutOf(windowTitle).nameStart);
    for (QStringView known : kBrowserNames) {
        if (name == known)
            return false;
    }
    // The browser's name with more after it: a private window's mark.
    for (QStringView marked : kMarkedNames) {
        if (startsWithWord(name, marked))
            return true;
    }
    for (QStringView mark : kPrivateMarks) {
        if (name.contains(mark))
            return true;
    }
    return false;
}

QString firefoxPageTitle(const QString &windowTitle)
{
    return windowTitle.first(cutOf(windowTitle).pageEnd);
}

bool firefoxShowsNoTitle(const ShownPage &page)
{
    if (page.title.isEmpty() || page.title == page.url)
        return true;
    for (QStringView newTab : kNewTabPages) {
        if (page.url == newTab)
            return true;
    }
    return false;
}

} // namespace lantrove
