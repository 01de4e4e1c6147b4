#pragma once

#include <QString>
#include <QStringView>

namespace lantrove {

// HTML text with its character references read: numeric ones ("&#233;",
// "&#xE9;") and the named ones that pages and the programs that copy them
// write ("&amp;", "&nbsp;", "&eacute;", "&rsquo;"...). A reference this does
// not know, or without its ";", stays as it is written.
QString decodeHtmlEntities(QStringView text);

} // namespace lantrove
