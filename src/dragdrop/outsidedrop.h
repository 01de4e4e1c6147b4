#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <optional>

class QMimeData;

namespace lantrove {

// What a drop from another program gives: the addresses it carries, in their
// order. Browsers give links as text/uri-list and text/x-moz-url, file
// managers give file:// addresses as text/uri-list, and any program gives
// plain text.
//
// Each address is one line without its surrounding blanks. A line gives
// nothing when it is empty, holds a control character other than tab (or a
// Unicode line or paragraph separator), or is longer than
// kMaxDroppedLineBytes in UTF-8: such a line is no address, and its text
// would only clutter the lists. A tab inside an address is percent-encoded
// ("%09"), as every address from outside is (addressFromOutside).
inline constexpr qsizetype kMaxDroppedLineBytes = 64 * 1024;

// text/uri-list: one address per line, lines ending at CR LF (or a lone
// LF), lines beginning with "#" being comments; a line holding a lone CR
// gives nothing. Addresses stay as they
// are written, percent signs and all; a byte that is not UTF-8 (a file name
// in another encoding) stands as "%XX".
QStringList addressesFromUriList(QByteArrayView bytes);

// text/x-moz-url: lines of an address and its title in turn. UTF-16 in
// either byte order, with or without a byte-order mark, or UTF-8 when the
// toolkit has already converted it.
QStringList addressesFromMozUrl(QByteArrayView bytes);

// Plain text: every line is an address. Lines end at CR LF, CR, LF, vertical
// tab, form feed, next line, line separator and paragraph separator.
QStringList addressesFromText(QStringView text);

// The addresses of the links of a drop, text/uri-list or text/x-moz-url,
// whichever gives more (text/uri-list when they give as many); without
// links, those of its plain text. Empty when none gives any.
// mozUrlAsSent is the text/x-moz-url as the source sent it, where the
// toolkit does not give it: the toolkit is then not asked for it.
QStringList addressesFromDrop(const QMimeData &data, const std::optional<QByteArray> &mozUrlAsSent = {});

} // namespace lantrove
