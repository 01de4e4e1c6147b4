#pragma once

#include <QByteArrayView>
#include <QHash>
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

// The same with each address's title, as it came (a title line that the
// source left empty gives an empty title).
struct TitledAddress {
    QString address;
    QString title;

    friend bool operator==(const TitledAddress &, const TitledAddress &) = default;
};
QList<TitledAddress> titledAddressesFromMozUrl(QByteArrayView bytes);

// Plain text: every line is an address. Lines end at CR LF, CR, LF, vertical
// tab, form feed, next line, line separator and paragraph separator.
QStringList addressesFromText(QStringView text);

// The addresses of the links of a drop, text/uri-list or text/x-moz-url,
// whichever gives more (text/uri-list when they give as many); without
// links, those of its plain text. Empty when none gives any.
// mozUrlAsSent is the text/x-moz-url as the source sent it, where the
// toolkit does not give it: the toolkit is then not asked for it.
QStringList addressesFromDrop(const QMimeData &data, const std::optional<QByteArray> &mozUrlAsSent = {});

// The addresses of a drop, as addressesFromDrop() gives them, and the name
// that the drop gives some of them: the title beside it in the
// text/x-moz-url, else the text of its link in the text/html (any encoding,
// as text/x-moz-url). A text/uri-list or plain text names nothing, and
// neither type adds an address. Each address keeps the first name it is
// given; no name says only the address again (arrivingName()).
struct DroppedAddresses {
    QStringList addresses;
    QHash<QString, QString> names;

    friend bool operator==(const DroppedAddresses &, const DroppedAddresses &) = default;
};
DroppedAddresses namedAddressesFromDrop(const QMimeData &data, const std::optional<QByteArray> &mozUrlAsSent = {});

// The names that the links of HTML give addresses, keyed by the addresses
// as the lists keep them.
QHash<QString, QString> namesFromHtml(QByteArrayView bytes);

} // namespace lantrove
