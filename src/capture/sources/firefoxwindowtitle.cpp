#include "capture/sources/firefoxwindowtitle.h"

namespace lantrove {

namespace {

// Pages that Firefox shows under its name alone whatever their title.
constexpr QStringView kNewTabPages[] = {u"about:newtab", u"about:home", u"about:privatebrowsing",
                                        u"about:blank"};

// What Firefox adds to its name in a private window, in the languages it is
// most often run in here.
constexpr QStringView kPrivateMarks[] = {u"Private Browsing", u"Navigation privée"};

} // namespace

bool firefoxPrivateWindow(const QString &windowTitle)
{
    const QString pageTitle = firefoxPageTitle(windowTitle);
    // The browser's own name follows the page's title and its dash.
    const QStringView name = QStringView(windowTitle).sliced(pageTitle.isEmpty() ? 0 : pageTitle.size());
    for (QStringView mark : kPrivateMarks) {
        if (name.contains(mark))
            return true;
    }
    return false;
}

QString firefoxPageTitle(const QString &windowTitle)
{
    qsizetype cut = -1;
    for (QStringView separator : kTitleSeparators)
        cut = std::max(cut, windowTitle.lastIndexOf(separator));
    return cut < 0 ? QString() : windowTitle.first(cut);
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
