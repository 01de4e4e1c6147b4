#pragma once

#include <QString>
#include <QStringView>

namespace lantrove {

// The name that a title or a link's text gives the address it came with,
// cleaned as every name is; empty when it says nothing more than the address
// itself (a page without a title shows its address in its place, with or
// without its scheme, or as a person reads it).
QString arrivingName(QStringView text, const QString &address);

} // namespace lantrove
