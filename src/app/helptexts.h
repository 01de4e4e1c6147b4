#pragma once

#include <QPoint>
#include <QString>

namespace lantrove {

// A help message: the control that shows it and the screen position of its
// box's top left corner, the same wherever the window stands.
struct HelpMessage {
    const char *trigger;
    QPoint position;
    const char *text; // UTF-8; lines broken by a lone CR
};

// The help button's message, then the five beacons' (borne1 to borne5).
extern const HelpMessage kHelpButtonMessage;
extern const HelpMessage kBeaconMessages[5];

inline QString helpText(const HelpMessage &message)
{
    return QString::fromUtf8(message.text);
}

} // namespace lantrove
