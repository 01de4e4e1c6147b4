#pragma once

namespace lantrove {

// The window names the fonts it was designed with; where they are missing,
// these stand in with metrics close enough for its fixed layout.
void installFontSubstitutes();

} // namespace lantrove
