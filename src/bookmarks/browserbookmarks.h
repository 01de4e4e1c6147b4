#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

namespace lantrove {

struct BookmarkFolder {
    QString title;
    QStringList addresses;
    QStringList names; // one for one with addresses; missing or empty: none
};

// The bookmark file every browser imports and exports (the NETSCAPE
// Bookmark file, HTML in UTF-8): one folder per entry, in order, holding its
// addresses in order, each named by its name, cleaned as every name is, or
// by its address when it has none. Empty addresses are left
// out; an address without a scheme gets the one a browser's address box
// would give it, since browsers drop such bookmarks. An address that would
// run a script (javascript:, vbscript:, data:) is left out too; their number
// goes to leftOut.
// Written into the device as it is made, a few hundred KB at a time, so that
// a million favourites never stand whole in memory; false when a write failed.
bool writeBrowserBookmarks(const std::vector<BookmarkFolder> &folders, QIODevice &device,
                           qsizetype *leftOut = nullptr);

// The same file's bytes.
QByteArray browserBookmarksFile(const std::vector<BookmarkFolder> &folders, qsizetype *leftOut = nullptr);

// Text escaped for an HTML element or a quoted attribute.
QString escapedHtml(QStringView text);

} // namespace lantrove
