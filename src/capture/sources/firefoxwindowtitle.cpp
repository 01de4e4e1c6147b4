#include "capture/sources/firefoxwindowtitle.h"

namespace lantrove {

namespace {

// Pages that Firefox shows under its name alone whatever their title.
constexpr QStringView kNewTabPages[] = {u"about:newtab", u"about:home", u"about:privatebrowsing",
                                        u"about:blank"};

} // namespace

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
