#include "capture/shownpage.h"

#include "model/outsideaddress.h"

#include <algorithm>
#include <iterator>

namespace lantrove {

namespace {

// What Firefox and the Chromium family show in a new tab, the address bar
// left empty.
constexpr QStringView kEmptyPages[] = {
    u"about:blank", u"about:newtab", u"about:home", u"about:privatebrowsing",
    u"chrome://newtab/", u"chrome://new-tab-page/", u"chrome://new-tab-page-third-party/",
    u"chrome-search://local-ntp/local-ntp.html", u"edge://newtab/", u"brave://newtab/", u"vivaldi://newtab/",
};

} // namespace

bool isBrowserEmptyPage(const QString &url)
{
    const auto bare = [](QStringView text) { return text.endsWith(u'/') ? text.chopped(1) : text; };
    return std::any_of(std::begin(kEmptyPages), std::end(kEmptyPages), [&](QStringView page) {
        return bare(url).compare(bare(page), Qt::CaseInsensitive) == 0;
    });
}

namespace {

bool showsText(QStringView windowTitle, QStringView text)
{
    if (text.isEmpty())
        return false;
    if (windowTitle == text)
        return true;
    if (!windowTitle.startsWith(text))
        return false;
    const QStringView rest = windowTitle.mid(text.size());
    for (QStringView separator : kTitleSeparators) {
        if (rest.startsWith(separator))
            return true;
    }
    return false;
}

// An untitled page shows its address without its scheme ("example.com/a").
QStringView withoutScheme(QStringView url)
{
    const qsizetype scheme = url.indexOf(u"://");
    return scheme < 0 ? url : url.mid(scheme + 3);
}

} // namespace

bool windowTitleShows(const QString &windowTitle, const ShownPage &page)
{
    if (!page.title.isEmpty())
        return showsText(windowTitle, page.title);
    return showsText(windowTitle, page.url) || showsText(windowTitle, withoutScheme(page.url));
}

namespace {

// The names browsers put after the page's title in their window's title.
constexpr QStringView kBrowserNames[] = {
    u"Chromium", u"Google Chrome", u"Microsoft Edge", u"Brave", u"Vivaldi", u"Mozilla Firefox", u"Firefox",
};

bool endsTitleWithName(QStringView rest)
{
    for (QStringView name : kBrowserNames) {
        if (!rest.startsWith(name))
            continue;
        // Then the end, or a dash before the profile's name.
        if (showsText(rest, name))
            return true;
    }
    return false;
}

} // namespace

QString pageTitleInWindowTitle(const QString &windowTitle, const ShownPage &page)
{
    if (windowTitleShows(windowTitle, {page.url, QString()}))
        return {};
    // The last dash that the browser's name follows: a page's own title may
    // hold dashes.
    for (qsizetype at = windowTitle.size() - 1; at > 0; --at) {
        for (QStringView separator : kTitleSeparators) {
            if (QStringView(windowTitle).sliced(at).startsWith(separator) &&
                endsTitleWithName(QStringView(windowTitle).sliced(at + separator.size())))
                return windowTitle.first(at);
        }
    }
    return {};
}

// The reply is cut at its first NUL: the address comes encoded, so that a
// NUL in it cannot cut it.
QString windowInformationOf(const ShownPage &page)
{
    return u'"' + addressFromOutside(page.url) + QStringLiteral("\",\"") + page.title + u'"';
}

QString windowInformationOf(const std::optional<ShownPage> &page)
{
    return page ? windowInformationOf(*page) : QString();
}

} // namespace lantrove
