#include "capture/shownpage.h"

#include "model/outsideaddress.h"

namespace lantrove {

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
