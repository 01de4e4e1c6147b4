#include "export/browserbookmarks.h"

#include "export/scriptaddress.h"
#include "model/openableaddress.h"
#include "model/outsideaddress.h"

namespace lantrove {

QString escapedHtml(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1StringView("&amp;"); break;
        case u'<': escaped += QLatin1StringView("&lt;"); break;
        case u'>': escaped += QLatin1StringView("&gt;"); break;
        case u'"': escaped += QLatin1StringView("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QByteArray browserBookmarksFile(const std::vector<BookmarkFolder> &folders, qsizetype *leftOut)
{
    qsizetype scripts = 0;
    QString page = QStringLiteral(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Favoris</TITLE>\n"
        "<H1>Favoris</H1>\n"
        "<DL><p>\n");
    for (const BookmarkFolder &folder : folders) {
        page += QStringLiteral("    <DT><H3>%1</H3>\n    <DL><p>\n").arg(escapedHtml(folder.title));
        for (const QString &address : folder.addresses) {
            if (address.isEmpty())
                continue;
            // A control character has no place in a page: encoded as a browser does.
            const QString target = addressFromOutside(withScheme(address));
            // Such a bookmark would run in whatever site is open when it is
            // clicked, and a bookmark cannot be text only: it is left out.
            if (runsScript(address) || runsScript(target)) {
                ++scripts;
                continue;
            }
            const QString href = escapedHtml(target);
            const QString name = escapedHtml(addressFromOutside(address));
            page += QStringLiteral("        <DT><A HREF=\"%1\">%2</A>\n").arg(href, name);
        }
        page += QStringLiteral("    </DL><p>\n");
    }
    page += QStringLiteral("</DL>\n");
    if (leftOut)
        *leftOut = scripts;
    return page.toUtf8();
}

} // namespace lantrove
