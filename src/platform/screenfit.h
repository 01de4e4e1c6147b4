#pragma once

#include <QSize>

namespace lantrove {

// A window of fixed size that is larger than its screen once scaled (a
// screen at 200 % of 1280 pixels), frame included, would have its close box
// off the screen. Then the program starts again, in place, with a smaller
// scale that makes the window fit; only once. Returns only when it fits, or
// when it cannot start again (the caller goes on as it is).
void startAgainScaledToFitScreen(QSize windowSize, char *argv[]);

} // namespace lantrove
