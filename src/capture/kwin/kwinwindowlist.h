#pragma once

#include "capture/desktopwindows.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace lantrove {

// A window as KWin's scripting lists it: what the chooser reads, and KWin's
// own id of it, which a later script finds it by.
struct KWinWindow {
    DesktopWindow shown;
    QString internalId;

    friend bool operator==(const KWinWindow &, const KWinWindow &) = default;
};

// The body of the script that lists KWin's normal windows: it hands
// reply() a JSON array, one object per window.
QString kwinListingScript();

// The body of the script that activates the window with this id.
QString kwinActivationScript(const QString &internalId);
// The body of the script that replies the id of the active window.
QString kwinActiveWindowScript();

// The windows in the listing script's reply, keyed 1, 2, ... in its order;
// their activation order is KWin's stacking order, so the topmost (the one
// used last) is the highest. Entries that are not understood are left out;
// a reply that is no array gives none.
std::vector<KWinWindow> kwinWindowsOfReply(const QByteArray &json);

} // namespace lantrove
