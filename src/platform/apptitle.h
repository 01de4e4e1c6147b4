#pragma once

#include <QString>

namespace lantrove {

// The title of message and error boxes: the program file's name without its
// folder, cut at its first full stop, first character kept, the rest lower case.
QString applicationTitle(const QString &programFilePath);

} // namespace lantrove
