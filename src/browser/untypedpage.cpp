/*
 * Finds out whether a local file holds HTML that its name does not announce, and returns its bytes
 * if so. Cheap checks come first: address, size on disk, type by name; only then is the file read
 * and its first 512 bytes compared with the known openings. A failed check or read gives nullopt.
 */
#include "browser/untypedpage.h"

#include "storage/wholefile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <array>

namespace lantrove {

namespace {

// The engine takes page content as a data: address, percent-encoded, of at
// most 2 MiB with its "data:text/html," opening.
constexpr qsizetype kLongestAddress = 2 * 1024 * 1024 - 64;

// The openings by which browsers recognise a page served with no type.
constexpr std::array<QByteArrayView, 17> kHtmlOpenings{
    "<!doctype html", "<script", "<html", "<!--", "<head", "<iframe", "<h1", "<div", "<font",
    "<table", "<a", "<style", "<title", "<b", "<body", "<br", "<p"};

bool beginsAsHtml(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && QByteArrayView(" \t\n\v\f\r").contains(bytes[start]))
        ++start;
    const QByteArray text = bytes.sliced(start).toByteArray().toLower();
    for (QByteArrayView opening : kHtmlOpenings) {
        if (!text.startsWith(opening))
            continue;
        if (opening == "<!--" || text.size() == opening.size())
            return true;
        // The tag name must end here: "<b>" matches, while "<base>" does not pass for "<b".
        const char next = text[opening.size()];
        if (next == ' ' || next == '>')
            return true;
    }
    return false;
}

} // namespace

std::optional<QByteArray> untypedHtmlPage(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLongestAddress)
        return std::nullopt;
    const QMimeType byName = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    // The default type means that the extension is missing or unknown.
    if (!byName.isDefault())
        return std::nullopt;
    std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes || !beginsAsHtml(QByteArrayView(*bytes).first(qMin<qsizetype>(bytes->size(), 512))))
        return std::nullopt;
    // Encoding can turn one byte into three: 1 MiB of "<" passes the size test above but becomes 3
    // MiB.
    if (bytes->toPercentEncoding().size() > kLongestAddress)
        return std::nullopt;
    return bytes;
}

} // namespace lantrove
