#include "dragdrop/htmllinks.h"

#include "dragdrop/htmlentities.h"

#include <optional>

namespace lantrove {

namespace {

// Tags that end a line of text where they stand: their place reads as a
// blank, not as the two words joined.
constexpr QStringView kBreakingTags[] = {
    u"br", u"p", u"div", u"li", u"ul", u"ol", u"dt", u"dd", u"tr", u"td", u"th", u"table",
    u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"blockquote", u"pre", u"hr", u"section", u"article",
};

// Elements whose content is no text a person reads.
constexpr QStringView kHiddenContent[] = {u"script", u"style", u"template", u"title"};

template <std::size_t N>
bool isOneOf(QStringView name, const QStringView (&names)[N])
{
    for (QStringView known : names) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct Tag {
    QString name; // lower case
    bool closing = false;
    QList<std::pair<QString, QString>> attributes; // names lower case, values decoded

    std::optional<QString> attribute(QStringView wanted) const
    {
        for (const auto &[name, value] : attributes) {
            if (name == wanted)
                return value;
        }
        return std::nullopt;
    }
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the tag that starts at html[at] (a "<" then a letter or "/"), and
// moves at past its ">" (or to the end).
Tag readTag(QStringView html, qsizetype &at)
{
    Tag tag;
    ++at;
    if (at < html.size() && html[at] == u'/') {
        tag.closing = true;
        ++at;
    }
    const qsizetype nameStart = at;
    while (at < html.size() && !isBlank(html[at]) && html[at] != u'>' && html[at] != u'/')
        ++at;
    tag.name = html.sliced(nameStart, at - nameStart).toString().toLower();
    while (at < html.size() && html[at] != u'>') {
        if (isBlank(html[at]) || html[at] == u'/') {
            ++at;
            continue;
        }
        const qsizetype start = at;
        while (at < html.size() && !isBlank(html[at]) && html[at] != u'>' && html[at] != u'=' &&
               !(html[at] == u'/' && at > start))
            ++at;
        QString name = html.sliced(start, at - start).toString().toLower();
        if (name.isEmpty()) // a stray "=": skip it
            name = QString(html[at++]);
        while (at < html.size() && isBlank(html[at]))
            ++at;
        QString value;
        if (at < html.size() && html[at] == u'=') {
            ++at;
            while (at < html.size() && isBlank(html[at]))
                ++at;
            if (at < html.size() && (html[at] == u'"' || html[at] == u'\'')) {
                const QChar quote = html[at++];
                qsizetype end = html.indexOf(quote, at);
                if (end < 0)
                    end = html.size();
                value = decodeHtmlEntities(html.sliced(at, end - at));
                at = std::min(end + 1, html.size());
            } else {
                const qsizetype valueStart = at;
                while (at < html.size() && !isBlank(html[at]) && html[at] != u'>')
                    ++at;
                value = decodeHtmlEntities(html.sliced(valueStart, at - valueStart));
            }
        }
        tag.attributes.append({std::move(name), std::move(value)});
    }
    if (at < html.size())
        ++at; // the ">"
    return tag;
}

// The link being read, until its end.
struct OpenLink {
    QString href;
    QString text;
    QString title;
    QString imageText;

    HtmlLink finished() const
    {
        const auto blankOnly = [](const QString &s) { return s.trimmed().isEmpty(); };
        if (!blankOnly(text))
            return {href, text};
        if (!blankOnly(title))
            return {href, title};
        return {href, imageText};
    }
};

} // namespace

QList<HtmlLink> linksOfHtml(QStringView html)
{
    QList<HtmlLink> links;
    OpenLink link;
    bool inLink = false;
    const auto end = [&] {
        if (inLink)
            links.append(link.finished());
        inLink = false;
    };
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype lt = html.indexOf(u'<', at);
        const qsizetype textEnd = lt < 0 ? html.size() : lt;
        if (inLink)
            link.text += decodeHtmlEntities(html.sliced(at, textEnd - at));
        if (lt < 0)
            break;
        at = lt;
        if (html.sliced(at).startsWith(u"<!--")) {
            const qsizetype close = html.indexOf(u"-->", at + 4);
            at = close < 0 ? html.size() : close + 3;
            continue;
        }
        const QChar next = at + 1 < html.size() ? html[at + 1] : QChar();
        if (!next.isLetter() && next != u'/' && next != u'!') {
            if (inLink)
                link.text += u'<'; // a "<" that begins no tag is text
            ++at;
            continue;
        }
        if (next == u'!') { // a declaration
            const qsizetype close = html.indexOf(u'>', at);
            at = close < 0 ? html.size() : close + 1;
            continue;
        }
        const Tag tag = readTag(html, at);
        if (!tag.closing && isOneOf(tag.name, kHiddenContent)) {
            const QString closing = QStringLiteral("</") + tag.name;
            const qsizetype close = html.indexOf(closing, at, Qt::CaseInsensitive);
            if (close < 0)
                break;
            at = close;
            readTag(html, at);
            continue;
        }
        if (tag.name == u"a") {
            if (tag.closing) {
                end();
                continue;
            }
            end();
            if (const std::optional<QString> href = tag.attribute(u"href")) {
                link = OpenLink{href->trimmed(), {}, tag.attribute(u"title").value_or(QString()), {}};
                inLink = true;
            }
            continue;
        }
        if (!inLink)
            continue;
        if (tag.name == u"img" && !tag.closing && link.imageText.trimmed().isEmpty())
            link.imageText = tag.attribute(u"alt").value_or(QString());
        else if (isOneOf(tag.name, kBreakingTags))
            link.text += u' ';
    }
    end();
    return links;
}

} // namespace lantrove
