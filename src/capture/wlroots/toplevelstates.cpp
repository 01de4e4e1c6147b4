#include "capture/wlroots/toplevelstates.h"

#include <QtGlobal>
#include <cstring>

namespace lantrove {

namespace {

// The protocol's value for an activated window.
constexpr quint32 kActivatedState = 2;

} // namespace

bool statesHoldActivated(const QByteArray &states)
{
    for (qsizetype at = 0; at + qsizetype(sizeof(quint32)) <= states.size(); at += sizeof(quint32)) {
        quint32 state = 0;
        std::memcpy(&state, states.constData() + at, sizeof state);
        if (state == kActivatedState)
            return true;
    }
    return false;
}

} // namespace lantrove
