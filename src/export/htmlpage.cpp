#include "export/htmlpage.h"

#include "export/scriptaddress.h"
#include "model/maker.h"

#include <array>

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

// The longest reference one UTF-16 unit becomes: "&#65535;".
constexpr qsizetype kMaxEscapedLength = 8;

char16_t *putReference(char16_t *out, const char16_t *reference)
{
    while (*reference)
        *out++ = *reference++;
    return out;
}

// "&#" + the code point in decimal + ";".
char16_t *putNumericReference(char16_t *out, char32_t codePoint)
{
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + codePoint % 10);
        codePoint /= 10;
    } while (codePoint != 0);
    *out++ = u'&';
    *out++ = u'#';
    while (count > 0)
        *out++ = digits[--count];
    *out++ = u';';
    return out;
}

// What a text must not bring into the page as it is.
enum class Markup {
    Kept,      // the user's own texts: their tags and references stay
    Attribute, // the user's text as a quoted attribute's value: it stays one value
    Escaped,   // addresses: shown and followed as they are
};

// The reference each ASCII character of a text of that kind becomes; none
// for a character that goes through as it is. Line breaks always become
// references, so that a text never adds a line to the page.
using AsciiReferences = std::array<const char16_t *, 0x80>;

constexpr AsciiReferences asciiReferences(Markup markup)
{
    AsciiReferences references{};
    references[u'\r'] = u"&#13;";
    references[u'\n'] = u"&#10;";
    if (markup != Markup::Kept)
        references[u'"'] = u"&quot;";
    if (markup == Markup::Escaped) {
        references[u'&'] = u"&amp;";
        references[u'<'] = u"&lt;";
        references[u'>'] = u"&gt;";
        references[u'\''] = u"&#39;";
    }
    return references;
}

constexpr AsciiReferences kTextReferences = asciiReferences(Markup::Kept);
constexpr AsciiReferences kAttributeReferences = asciiReferences(Markup::Attribute);
constexpr AsciiReferences kAddressReferences = asciiReferences(Markup::Escaped);

// Written through a pointer: a page holds many addresses, and appending one
// character at a time costs more than all the rest of the page.
// Every character outside ASCII becomes a numeric reference, so the page reads
// the same whatever character set a browser guesses.
void appendEscaped(QString &out, QStringView text, Markup markup)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() * kMaxEscapedLength);
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    char16_t *next = begin + start;
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    const AsciiReferences &references = markup == Markup::Escaped     ? kAddressReferences
                                        : markup == Markup::Attribute ? kAttributeReferences
                                                                      : kTextReferences;
    for (; in != end; ++in) {
        const char16_t c = *in;
        if (c < 0x80) {
            // Most characters of most addresses go through as they are.
            if (const char16_t *reference = references[c])
                next = putReference(next, reference);
            else
                *next++ = c;
            continue;
        }
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && in + 1 != end && QChar::isLowSurrogate(in[1]))
            codePoint = QChar::surrogateToUcs4(c, *++in);
        else if (QChar::isSurrogate(c))
            codePoint = QChar::ReplacementCharacter;
        next = putNumericReference(next, codePoint);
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

    void line(const LineTemplate &form, QStringView text, Markup markup = Markup::Kept)
    {
        line_.truncate(0);
        line_ += form.before;
        appendEscaped(line_, text, markup);
        line_ += form.after;
        sink_(line_);
    }

    // The same address is the link's target and its text. An address that
    // would run a script when followed is shown as text only, on its line.
    void items(const QStringList &addresses)
    {
        for (const QString &address : addresses) {
            line_.truncate(0);
            if (runsScript(address)) {
                line_ += kTextOpen;
                appendEscaped(line_, address, Markup::Escaped);
                line_ += kTextClose;
                sink_(line_);
                continue;
            }
            line_ += kItemOpen;
            appendEscaped(line_, address, Markup::Escaped);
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
        appendEscaped(line_, site, Markup::Escaped);
        line_ += u"\">";
        appendEscaped(line_, site, Markup::Escaped);
        line_ += u"</a></p></center>";
        sink_(line_);
        line(kBodyEnd);
        line(kHtmlEnd);
    }

private:
    static constexpr QStringView kItemOpen{u"<p><a href=\""};
    static constexpr QStringView kItemMiddle{u"\">"};
    static constexpr QStringView kItemClose{u"</a></p>"};
    static constexpr QStringView kTextOpen{u"<p>"};
    static constexpr QStringView kTextClose{u"</p>"};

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
    appendEscaped(escaped, address, Markup::Escaped);
    return escaped;
}

void writeCaptureListPage(const QString &title, const QString &colorText,
                          const QStringList &addresses, const PageLineSink &sink)
{
    PageWriter page(sink);
    page.head(kCaptureListTitle);
    page.line(kHeading, title);
    page.line(kBackground, colorText, Markup::Attribute);
    page.items(addresses);
    page.line(kSpacer);
    page.footerAndEnd();
}

void writeCategoriesPage(const QString &title, const QString &colorText,
                         const std::vector<PageCategory> &categories, const PageLineSink &sink)
{
    PageWriter page(sink);
    page.head(kCategoriesTitle);
    page.line(kBackground, colorText, Markup::Attribute);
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
