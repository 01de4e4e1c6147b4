#include "export/htmlpage.h"

#include "model/maker.h"

namespace lantrove {

namespace {

// A line made of a fixed opening, a text and a fixed closing.
struct LineTemplate {
    QLatin1StringView before;
    QLatin1StringView after;

    QString operator()(const QString &text) const { return before + text + after; }
};

// The page's lines are written as they always were, stray tags and all.
constexpr QLatin1StringView kHtml("<p><HTML></p>");
constexpr QLatin1StringView kHead("<p><HEAD></p>");
constexpr QLatin1StringView kCaptureListTitle("<p><TITLE>Mes Adresses URL </TITLE></p>");
constexpr QLatin1StringView kCategoriesTitle("<p><TITLE>Mes Adresses Favorites </TITLE></p>");
constexpr QLatin1StringView kHeadEnd("<p></HEAD></p>");
constexpr QLatin1StringView kBody("<p><BODY></p>");
constexpr QLatin1StringView kBodyEnd("<p></BODY></p>");
constexpr QLatin1StringView kHtmlEnd("<p></HTML></p>");
constexpr QLatin1StringView kSpacer("<br></br>");

constexpr LineTemplate kHeading{
    QLatin1StringView("<p align=\"center\"><b><font face=\"Comic Sans MS\" size=\"5\" "
                      "color=\"#0000FF\"><u>"),
    QLatin1StringView("</u></font></b></p>")};
constexpr LineTemplate kBackground{QLatin1StringView("<body bgcolor=\""),
                                   QLatin1StringView("\">")};
constexpr LineTemplate kCategoryHeading{QLatin1StringView("<p><b><u>Rubrique "),
                                        QLatin1StringView("</u></b></p>")};
constexpr LineTemplate kCredit{QLatin1StringView("<center>"), QLatin1StringView("</center>")};

// The same address is the link's target and its text.
QString itemLine(const QString &address)
{
    const QString escaped = escapeAddress(address);
    return QLatin1StringView("<p><a href=\"") + escaped + QLatin1StringView("\">") + escaped +
           QLatin1StringView("</a></p>");
}

void appendItems(QStringList &page, const QStringList &addresses)
{
    for (const QString &address : addresses)
        page.append(itemLine(address));
}

// The footer closes the paragraph before the centring: kept as it always was.
void appendFooterAndEnd(QStringList &page)
{
    const QString site = QString::fromUtf8(kMakerAddress);
    page.append(kCredit(QString::fromUtf8(kMakerCredit)));
    page.append(QLatin1StringView("<p><center><a href=\"https://") + site +
                QLatin1StringView("\">") + site + QLatin1StringView("</a></p></center>"));
    page.append(kBodyEnd);
    page.append(kHtmlEnd);
}

} // namespace

QString escapeAddress(QStringView address)
{
    QString escaped;
    escaped.reserve(address.size());
    for (const QChar c : address) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1StringView("&amp;"); break;
        case u'<': escaped += QLatin1StringView("&lt;"); break;
        case u'>': escaped += QLatin1StringView("&gt;"); break;
        case u'"': escaped += QLatin1StringView("&quot;"); break;
        case u'\'': escaped += QLatin1StringView("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QStringList captureListPage(const QString &title, const QString &colorText,
                            const QStringList &addresses)
{
    QStringList page;
    page.reserve(addresses.size() + 12);
    page << kHtml << kHead << kCaptureListTitle << kHeadEnd << kBody;
    page << kHeading(title) << kBackground(colorText);
    appendItems(page, addresses);
    page << kSpacer;
    appendFooterAndEnd(page);
    return page;
}

QStringList categoriesPage(const QString &title, const QString &colorText,
                           const std::vector<PageCategory> &categories)
{
    QStringList page;
    page << kHtml << kHead << kCategoriesTitle << kHeadEnd << kBody;
    page << kBackground(colorText) << kHeading(title) << kSpacer;
    for (const PageCategory &category : categories) {
        page << kCategoryHeading(category.caption);
        appendItems(page, category.addresses);
        page << kSpacer;
    }
    appendFooterAndEnd(page);
    return page;
}

} // namespace lantrove
