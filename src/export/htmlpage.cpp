#include "export/htmlpage.h"

#include "model/maker.h"

namespace lantrove {

namespace {

// The page's lines are written as they always were, stray tags and all.
constexpr QStringView kHtml(u"<p><HTML></p>");
constexpr QStringView kHead(u"<p><HEAD></p>");
constexpr QStringView kCaptureListTitle(u"<p><TITLE>Mes Adresses URL </TITLE></p>");
constexpr QStringView kCategoriesTitle(u"<p><TITLE>Mes Adresses Favorites </TITLE></p>");
constexpr QStringView kHeadEnd(u"<p></HEAD></p>");
constexpr QStringView kBody(u"<p><BODY></p>");
constexpr QStringView kBodyEnd(u"<p></BODY></p>");
constexpr QStringView kHtmlEnd(u"<p></HTML></p>");
constexpr QStringView kSpacer(u"<br></br>");

// A line made of a fixed opening, a text and a fixed closing.
struct LineTemplate {
    QStringView before;
    QStringView after;
};

constexpr LineTemplate kHeading{
    u"<p align=\"center\"><b><font face=\"Comic Sans MS\" size=\"5\" color=\"#0000FF\"><u>",
    u"</u></font></b></p>"};
constexpr LineTemplate kBackground{u"<body bgcolor=\"", u"\">"};
constexpr LineTemplate kCategoryHeading{u"<p><b><u>Rubrique ", u"</u></b></p>"};
constexpr LineTemplate kCredit{u"<center>", u"</center>"};

// The longest reference a character becomes.
constexpr qsizetype kMaxEscapedLength = 6;

char16_t *putReference(char16_t *out, const char16_t *reference)
{
    while (*reference)
        *out++ = *reference++;
    return out;
}

// Written through a pointer: a page holds many addresses, and appending one
// character at a time costs more than all the rest of the page.
void appendEscaped(QString &out, QStringView address)
{
    const qsizetype start = out.size();
    out.resize(start + address.size() * kMaxEscapedLength);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *next = begin + start;
    for (const QChar qc : address) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'&': next = putReference(next, u"&amp;"); break;
        case u'<': next = putReference(next, u"&lt;"); break;
        case u'>': next = putReference(next, u"&gt;"); break;
        case u'"': next = putReference(next, u"&quot;"); break;
        case u'\'': next = putReference(next, u"&#39;"); break;
        default: *next++ = c;
        }
    }
    out.truncate(next - begin);
}

// Builds each line in one reused buffer: a page of many addresses makes no
// string per line unless its sink keeps one.
class PageWriter {
public:
    explicit PageWriter(const PageLineSink &sink) : sink_(sink) {}

    void line(QStringView text) { sink_(text); }

    // The fixed opening of both pages, around their title line.
    void head(QStringView titleLine)
    {
        for (QStringView fixed : {kHtml, kHead, titleLine, kHeadEnd, kBody})
            line(fixed);
    }

    void line(const LineTemplate &form, QStringView text)
    {
        line_.truncate(0);
        line_ += form.before;
        line_ += text;
        line_ += form.after;
        sink_(line_);
    }

    // The same address is the link's target and its text.
    void items(const QStringList &addresses)
    {
        for (const QString &address : addresses) {
            line_.truncate(0);
            line_ += kItemOpen;
            appendEscaped(line_, address);
            const qsizetype escaped = line_.size() - kItemOpen.size();
            line_.reserve(line_.size() + kItemMiddle.size() + escaped + kItemClose.size());
            line_ += kItemMiddle;
            line_.append(line_.constData() + kItemOpen.size(), escaped);
            line_ += kItemClose;
            sink_(line_);
        }
    }

    // The footer closes the paragraph before the centring: kept as it always was.
    void footerAndEnd()
    {
        const QString site = QString::fromUtf8(kMakerAddress);
        line(kCredit, QString::fromUtf8(kMakerCredit));
        line_.truncate(0);
        line_ += u"<p><center><a href=\"https://";
        line_ += site;
        line_ += u"\">";
        line_ += site;
        line_ += u"</a></p></center>";
        sink_(line_);
        line(kBodyEnd);
        line(kHtmlEnd);
    }

private:
    static constexpr QStringView kItemOpen{u"<p><a href=\""};
    static constexpr QStringView kItemMiddle{u"\">"};
    static constexpr QStringView kItemClose{u"</a></p>"};

    const PageLineSink &sink_;
    QString line_;
};

PageLineSink collectInto(QStringList &lines)
{
    return [&lines](QStringView line) { lines.append(line.toString()); };
}

} // namespace

QString escapeAddress(QStringView address)
{
    QString escaped;
    appendEscaped(escaped, address);
    return escaped;
}

void writeCaptureListPage(const QString &title, const QString &colorText,
                          const QStringList &addresses, const PageLineSink &sink)
{
    PageWriter page(sink);
    page.head(kCaptureListTitle);
    page.line(kHeading, title);
    page.line(kBackground, colorText);
    page.items(addresses);
    page.line(kSpacer);
    page.footerAndEnd();
}

void writeCategoriesPage(const QString &title, const QString &colorText,
                         const std::vector<PageCategory> &categories, const PageLineSink &sink)
{
    PageWriter page(sink);
    page.head(kCategoriesTitle);
    page.line(kBackground, colorText);
    page.line(kHeading, title);
    page.line(kSpacer);
    for (const PageCategory &category : categories) {
        page.line(kCategoryHeading, category.caption);
        page.items(category.addresses);
        page.line(kSpacer);
    }
    page.footerAndEnd();
}

QStringList captureListPage(const QString &title, const QString &colorText,
                            const QStringList &addresses)
{
    QStringList lines;
    lines.reserve(addresses.size() + 12);
    writeCaptureListPage(title, colorText, addresses, collectInto(lines));
    return lines;
}

QStringList categoriesPage(const QString &title, const QString &colorText,
                           const std::vector<PageCategory> &categories)
{
    QStringList lines;
    writeCategoriesPage(title, colorText, categories, collectInto(lines));
    return lines;
}

} // namespace lantrove
