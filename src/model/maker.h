#pragma once

namespace lantrove {

// Who made the program, as the window's top left corner and the footer of the
// exported pages show it.
inline constexpr const char *kMakerCredit = "Équipe Lantrove, décembre 2026";
inline constexpr const char *kMakerAddress = "www.lantrove.example";

} // namespace lantrove
