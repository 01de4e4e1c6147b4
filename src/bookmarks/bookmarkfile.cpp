#include "bookmarks/bookmarkfile.h"

#include "storage/cp1252.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace lantrove {

namespace {

const QString kDoctype = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Longer than any entity's name ("#x10FFFF", "quot") with a few leading zeros.
constexpr qsizetype kLongestEntity = 10;

// The text of an entity reference at `at` (just after "&"), and where the
// text goes on; nothing for a lone "&". The ";" is looked for no further
// than the longest entity, so that a text of "&" without ";" reads in a time
// that grows with its length, not with its square.
std::optional<std::pair<QString, qsizetype>> entityAt(QStringView text, qsizetype at)
{
    const QStringView within = text.sliced(at, std::min(text.size() - at, kLongestEntity + 1));
    const qsizetype length = within.indexOf(u';');
    if (length < 0)
        return std::nullopt;
    const qsizetype semicolon = at + length;
    const QStringView name = text.sliced(at, length);
    static const std::pair<QStringView, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0xA0},
    };
    for (const auto &[entity, c] : named) {
        if (name == entity)
            return std::pair(QString(QChar(c)), semicolon + 1);
    }
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const uint code = name[1] == u'x' || name[1] == u'X' ? name.sliced(2).toUInt(&ok, 16)
                                                          : name.sliced(1).toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    const char32_t c = code;
    return std::pair(QString::fromUcs4(&c, 1), semicolon + 1);
}

QString decodedText(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (const auto entity = entityAt(text, i + 1)) {
                decoded += entity->first;
                i = entity->second - 1;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

// The value of one attribute among a tag's attributes; nothing without it.
std::optional<QString> attribute(QStringView attributes, QStringView wanted)
{
    qsizetype i = 0;
    const qsizetype end = attributes.size();
    while (i < end) {
        while (i < end && (isBlank(attributes[i]) || attributes[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < end && !isBlank(attributes[i]) && attributes[i] != u'=')
            ++i;
        const QStringView name = attributes.sliced(nameStart, i - nameStart);
        while (i < end && isBlank(attributes[i]))
            ++i;
        QStringView value;
        if (i < end && attributes[i] == u'=') {
            ++i;
            while (i < end && isBlank(attributes[i]))
                ++i;
            if (i < end && (attributes[i] == u'"' || attributes[i] == u'\'')) {
                const QChar quote = attributes[i];
                const qsizetype close = attributes.indexOf(quote, i + 1);
                const qsizetype valueEnd = close < 0 ? end : close;
                value = attributes.sliced(i + 1, valueEnd - i - 1);
                i = valueEnd + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < end && !isBlank(attributes[i]))
                    ++i;
                value = attributes.sliced(valueStart, i - valueStart);
            }
        }
        if (!name.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return decodedText(value);
    }
    return std::nullopt;
}

// The end of a tag that starts at `at` ("<"), quotes taken into account; -1
// when it never ends.
qsizetype tagEnd(QStringView text, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // A quote opens a value only after "=".
            qsizetype before = i - 1;
            while (before > at && isBlank(text[before]))
                --before;
            if (text[before] == u'=')
                quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = cp1252::decode(bytes);
    return text;
}

} // namespace

BookmarkReading readBookmarkFile(QByteArrayView bytes, const ReadingBound &bound)
{
    if (bytes.size() > kMaxBookmarkFileBytes)
        return BookmarkReading::failed(BookmarkProblem::tooLarge);
    if (bytes.contains('\0'))
        return BookmarkReading::failed(BookmarkProblem::damaged);
    const QString decoded = decode(bytes);
    QStringView text(decoded);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    text = text.trimmed();
    if (!text.startsWith(kDoctype, Qt::CaseInsensitive))
        return BookmarkReading::failed(BookmarkProblem::notBookmarks);

    BookmarkReading reading;
    // The lists open around the current place, each with its folder's
    // title; the outermost list is no folder. `path` is their titles, shared
    // by the bookmarks that lie there.
    std::vector<QString> folders;
    QStringList path;
    QString nextFolder; // the title of the folder whose list comes next
    bool listSeen = false;
    qsizetype i = kDoctype.size();
    qsizetype steps = 0;
    while (true) {
        if (const BookmarkProblem stop = bound.reachedAfterStep(steps); stop != BookmarkProblem::none)
            return BookmarkReading::failed(stop);
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        if (text.sliced(open).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", open + 4);
            if (close < 0)
                return BookmarkReading::failed(BookmarkProblem::damaged);
            i = close + 3;
            continue;
        }
        const qsizetype close = tagEnd(text, open);
        if (close < 0)
            return BookmarkReading::failed(BookmarkProblem::damaged);
        const QStringView tag = text.sliced(open + 1, close - open - 1);
        i = close + 1;
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !isBlank(tag[nameEnd]) && !(tag[nameEnd] == u'/' && nameEnd > 0))
            ++nameEnd;
        const QStringView name = tag.first(nameEnd);
        const auto is = [&](QStringView wanted) { return name.compare(wanted, Qt::CaseInsensitive) == 0; };
        if (is(u"DL")) {
            if (int(folders.size()) >= kMaxFolderDepth)
                return BookmarkReading::failed(BookmarkProblem::tooDeep);
            if (!folders.empty())
                path.append(nextFolder);
            folders.push_back(std::exchange(nextFolder, QString()));
            listSeen = true;
        } else if (is(u"/DL")) {
            if (folders.empty())
                return BookmarkReading::failed(BookmarkProblem::damaged);
            folders.pop_back();
            if (!folders.empty())
                path.removeLast();
        } else if (is(u"H3")) {
            const qsizetype end = text.indexOf(u"</H3", i, Qt::CaseInsensitive);
            if (end < 0)
                return BookmarkReading::failed(BookmarkProblem::damaged);
            nextFolder = decodedText(text.sliced(i, end - i)).trimmed();
            i = end;
        } else if (is(u"A")) {
            const std::optional<QString> href = attribute(tag.sliced(nameEnd), u"HREF");
            if (!href)
                continue;
            if (reading.bookmarks.size() >= std::size_t(kMaxBookmarks))
                return BookmarkReading::failed(BookmarkProblem::tooMany);
            // Its title is the text up to the next tag ("</A>"); browsers
            // write markup in a title as entities.
            const qsizetype next = text.indexOf(u'<', i);
            const qsizetype titleEnd = next < 0 ? text.size() : next;
            reading.bookmarks.push_back({path, decodedText(text.sliced(i, titleEnd - i)).trimmed(), *href});
            i = titleEnd;
        }
    }
    // A file cut short leaves a folder open.
    if (!listSeen || !folders.empty())
        return BookmarkReading::failed(BookmarkProblem::damaged);
    return reading;
}

BookmarkReading readBookmarkFileAt(const QString &path, const ReadingBound &bound)
{
    return readBookmarksAt(path, readBookmarkFile, bound);
}

} // namespace lantrove
