#pragma once

#include <QColor>
#include <QtGlobal>

namespace lantrove {

// A stored colour value: from 0 up an explicit colour laid out 0x00BBGGRR; a
// negative value names a system colour by the index in its low byte.
inline constexpr qint32 kButtonFaceColorValue = qint32(0x8000000F);

// The colour on screen for a colour value (system colours with their usual
// defaults; an unknown index shows black).
QColor colorFromValue(qint32 value);
// The value of an explicit colour.
qint32 valueFromColor(const QColor &color);

} // namespace lantrove
