/*
 * Converts between stored 32-bit colour values and QColor, the sign choosing between a table index
 * and explicit channels. The way back gives explicit values only, so a system colour does not
 * return as its index.
 */
#include "platform/systemcolors.h"

#include <array>

namespace lantrove {

namespace {

// The system colours by index, as a classic desktop shows them.
constexpr std::array<QRgb, 31> kSystemColors{
    0xC8C8C8, 0x3A6EA5, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

} // namespace

QColor colorFromValue(qint32 value)
{
    const quint32 bits = quint32(value);
    if (value < 0) {
        // 0x8000000F gives index 15, so 0xF0F0F0; 31 and above are past the table.
        const quint32 index = bits & 0xFF;
        return index < kSystemColors.size() ? QColor(kSystemColors[index]) : QColor(Qt::black);
    }
    // Red is the lowest byte: 0x0000FF is pure red.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint32 valueFromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}

} // namespace lantrove
