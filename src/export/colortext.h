#pragma once

#include <QString>
#include <QtGlobal>

namespace lantrove {

// The page colour as HTML writes it, #RRGGBB, from a colour value laid out
// 0x00BBGGRR; the highest byte is ignored.
QString CouleurHtml(quint32 value);

} // namespace lantrove
