#include "bookmarks/browserbookmarks.h"

#include "export/scriptaddress.h"
#include "model/addressnames.h"
#include "model/openableaddress.h"
#include "model/outsideaddress.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lantrove {

namespace {

// What escapedHtml() makes of a character, or null when it stays.
const char *htmlReference(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'"': return "&quot;";
    default: return nullptr;
    }
}

// The file's text encoded into UTF-8 straight into a buffer that goes to
// the device whenever it is full: no string of the whole file, none per
// line. A half of a surrogate pair that stands alone becomes '?', as
// QString::toUtf8() makes it.
class Utf8Writer {
public:
    explicit Utf8Writer(QIODevice &device) : device_(device) { buffer_.reserve(2 * kFlushSize); }

    void text(QStringView text) { append(text, false); }
    // Text escaped as escapedHtml() escapes it.
    void escaped(QStringView text) { append(text, true); }

    // Whether every write succeeded, once the rest is written.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr qsizetype kFlushSize = 256 * 1024;
    // The most bytes one UTF-16 unit becomes: "&quot;".
    static constexpr qsizetype kLongest = 6;

    void append(QStringView text, bool escape)
    {
        const char16_t *in = text.utf16();
        const char16_t *const end = in + text.size();
        while (in != end) {
            // Room for a part of the text at its longest, then back to its
            // real size; a pair may end one unit past the part.
            const qsizetype part = std::min<qsizetype>(end - in, kFlushSize);
            const qsizetype start = buffer_.size();
            buffer_.resize(start + part * kLongest);
            char *const begin = buffer_.data();
            char *out = begin + start;
            const char16_t *const partEnd = in + part;
            while (in < partEnd) {
#if defined(__SSE2__)
                // Eight units at a time while they are ASCII and stay as they are.
                if (partEnd - in >= 8) {
                    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
                    __m128i kept = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))),
                                                   _mm_setzero_si128());
                    if (escape) {
                        for (const char16_t special : {u'&', u'<', u'>', u'"'})
                            kept = _mm_andnot_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16(short(special))), kept);
                    }
                    if (_mm_movemask_epi8(kept) == 0xFFFF) {
                        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
                        in += 8;
                        out += 8;
                        continue;
                    }
                }
#endif
                const char16_t c = *in++;
                if (c < 0x80) {
                    const char *reference = escape ? htmlReference(c) : nullptr;
                    if (!reference) {
                        *out++ = char(c);
                        continue;
                    }
                    while (*reference)
                        *out++ = *reference++;
                } else if (c < 0x800) {
                    *out++ = char(0xC0 | (c >> 6));
                    *out++ = char(0x80 | (c & 0x3F));
                } else if (!QChar::isSurrogate(c)) {
                    *out++ = char(0xE0 | (c >> 12));
                    *out++ = char(0x80 | ((c >> 6) & 0x3F));
                    *out++ = char(0x80 | (c & 0x3F));
                } else if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in)) {
                    const char32_t code = QChar::surrogateToUcs4(c, *in++);
                    *out++ = char(0xF0 | (code >> 18));
                    *out++ = char(0x80 | ((code >> 12) & 0x3F));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                } else {
                    *out++ = '?';
                }
            }
            buffer_.truncate(out - begin);
            if (buffer_.size() >= kFlushSize)
                flush();
        }
    }

    void flush()
    {
        if (buffer_.isEmpty())
            return;
        if (ok_ && device_.write(buffer_) != buffer_.size())
            ok_ = false;
        buffer_.truncate(0);
    }

    QIODevice &device_;
    QByteArray buffer_;
    bool ok_ = true;
};

// Printable ASCII: what the program's files hold as it is, encoded by
// nothing.
bool isPlainAscii(QStringView address)
{
    return std::all_of(address.begin(), address.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Whether a plain address surely has a scheme as withScheme() reads it (a
// letter, one or more letters, digits, '+', '.' or '-', a colon, then
// anything but a digit), so that it stays as it is; the other cases are
// left to withScheme() itself.
bool surelyHasScheme(QStringView address)
{
    const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (address.isEmpty() || !isLetter(address[0].unicode()))
        return false;
    qsizetype i = 1;
    while (i < address.size()) {
        const char16_t c = address[i].unicode();
        if (!isLetter(c) && !isDigit(c) && c != u'+' && c != u'.' && c != u'-')
            break;
        ++i;
    }
    return i >= 2 && i + 1 < address.size() && address[i] == u':' && !isDigit(address[i + 1].unicode());
}

// The target and the text of an address's link, encoded as a browser
// encodes them. Most addresses are plain and have a scheme: they are both
// as they are, with no copy made.
struct Link {
    QString target;
    QString text;
};

Link linkOf(const QString &address)
{
    if (!isPlainAscii(address))
        return {addressFromOutside(withScheme(address)), addressFromOutside(address)};
    return {surelyHasScheme(address) ? address : addressFromOutside(withScheme(address)), address};
}

} // namespace

QString escapedHtml(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (const char *reference = htmlReference(c.unicode()))
            escaped += QLatin1StringView(reference);
        else
            escaped += c;
    }
    return escaped;
}

bool writeBrowserBookmarks(const std::vector<BookmarkFolder> &folders, QIODevice &device, qsizetype *leftOut)
{
    qsizetype scripts = 0;
    Utf8Writer page(device);
    page.text(u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
              "<!-- This is an automatically generated file.\n"
              "     It will be read and overwritten.\n"
              "     DO NOT EDIT! -->\n"
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
              "<TITLE>Favoris</TITLE>\n"
              "<H1>Favoris</H1>\n"
              "<DL><p>\n");
    for (const BookmarkFolder &folder : folders) {
        page.text(u"    <DT><H3>");
        page.escaped(folder.title);
        page.text(u"</H3>\n    <DL><p>\n");
        for (qsizetype i = 0; i < folder.addresses.size(); ++i) {
            const QString &address = folder.addresses[i];
            if (address.isEmpty())
                continue;
            // A control character has no place in a page: encoded as a browser does.
            const Link link = linkOf(address);
            // Such a bookmark would run in whatever site is open when it is
            // clicked, and a bookmark cannot be text only: it is left out.
            if (runsScript(address) || runsScript(link.target)) {
                ++scripts;
                continue;
            }
            page.text(u"        <DT><A HREF=\"");
            page.escaped(link.target);
            page.text(u"\">");
            // A name read from a file may hold anything: cleaned, it stays
            // one bounded line of text.
            const QString name = i < folder.names.size() && !folder.names[i].isEmpty() ? cleanName(folder.names[i])
                                                                                      : QString();
            page.escaped(name.isEmpty() ? link.text : name);
            page.text(u"</A>\n");
        }
        page.text(u"    </DL><p>\n");
    }
    page.text(u"</DL>\n");
    if (leftOut)
        *leftOut = scripts;
    return page.finish();
}

QByteArray browserBookmarksFile(const std::vector<BookmarkFolder> &folders, qsizetype *leftOut)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeBrowserBookmarks(folders, buffer, leftOut);
    return bytes;
}

} // namespace lantrove
