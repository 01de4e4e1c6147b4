#pragma once

#include <QByteArray>
#include <QString>

namespace lantrove {

// The data of a format of the drop under way from another program, as that
// program sends it. Qt on X11 hides some formats behind others (it offers a
// text/x-moz-url as a text/uri-list of its first link only); this asks the
// source itself. Empty when the source does not offer the format, does not
// answer within a second, or the platform is not X11.
QByteArray rawDropData(const QString &format);

} // namespace lantrove
