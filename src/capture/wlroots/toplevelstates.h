#pragma once

#include <QByteArray>

namespace lantrove {

// Whether a window's states, as the compositor sends them (32-bit values in
// the machine's byte order), hold "activated".
bool statesHoldActivated(const QByteArray &states);

} // namespace lantrove
