#pragma once

#include <QString>
#include <chrono>
#include <optional>

namespace lantrove {

// Runs a script in KWin, the compositor of KDE's desktop, through its
// scripting interface on the session bus, and gives what the script handed
// to reply(text). The script is unloaded from KWin as soon as it answered or
// the bound passed, and its file, in a private temporary folder, removed.
// None when KWin is not on the bus or does not answer within `bound`. Blocks
// the calling thread, from any thread, for `bound` at most and a short while
// for the unload.
std::optional<QString> runKWinScript(const QString &body, std::chrono::milliseconds bound);

} // namespace lantrove
