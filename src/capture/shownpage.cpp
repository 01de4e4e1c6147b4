#include "capture/shownpage.h"

namespace lantrove {

namespace {

// What browsers put between the page's title and their own name.
constexpr QStringView kSeparators[] = {u" - ", u" \u2014 ", u" \u2013 "};

bool showsText(QStringView windowTitle, QStringView text)
{
    if (text.isEmpty())
        return false;
    if (windowTitle == text)
        return true;
    if (!windowTitle.startsWith(text))
        return false;
    const QStringView rest = windowTitle.mid(text.size());
    for (QStringView separator : kSeparators) {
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

QString windowInformationOf(const ShownPage &page)
{
    return u'"' + page.url + QStringLiteral("\",\"") + page.title + u'"';
}

} // namespace lantrove
