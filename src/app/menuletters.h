#pragma once

#include <QStringList>

namespace lantrove {

// Menu texts for names typed by the user: each "&" kept as a character, and
// each name's first letter or digit that no name before it took marked as
// its shortcut letter (none when all of its letters are taken).
QStringList withShortcutLetters(const QStringList &names);

} // namespace lantrove
