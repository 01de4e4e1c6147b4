#pragma once

#include "capture/desktopwindows.h"

#include <QByteArray>
#include <vector>

namespace lantrove {

// The most the extension's answer may hold: far beyond any desktop's windows.
inline constexpr qsizetype kMaxGnomeListBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxGnomeWindows = 4096;

// The windows in the program's GNOME Shell extension's answer: a JSON array,
// one object per window (id, title, pid, class, appId, xwayland, x11,
// order, changed). Entries that are not understood are left out; an answer that is
// no array, or too large, gives none.
std::vector<DesktopWindow> gnomeWindowsOfReply(const QByteArray &json);

} // namespace lantrove
