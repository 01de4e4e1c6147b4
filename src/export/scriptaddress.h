#pragma once

#include <QStringView>

namespace lantrove {

// Whether a browser would run the address as a script when it is followed:
// its scheme, read as a browser reads it (blanks and controls before it,
// tabs and line breaks within it, any case), is javascript, vbscript or data.
bool runsScript(QStringView address);

} // namespace lantrove
