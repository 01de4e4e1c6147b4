#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace lantrove {

struct BookmarkFolder {
    QString title;
    QStringList addresses;
};

// The bookmark file every browser imports and exports (the NETSCAPE
// Bookmark file, HTML in UTF-8): one folder per entry, in order, holding its
// addresses in order, each named by its address. Empty addresses are left
// out; an address without a scheme gets the one a browser's address box
// would give it, since browsers drop such bookmarks. An address that would
// run a script (javascript:, vbscript:, data:) is left out too; their number
// goes to leftOut.
QByteArray browserBookmarksFile(const std::vector<BookmarkFolder> &folders, qsizetype *leftOut = nullptr);

// Text escaped for an HTML element or a quoted attribute.
QString escapedHtml(QStringView text);

} // namespace lantrove
