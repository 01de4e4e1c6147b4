#pragma once

class QWidget;

namespace lantrove {

// Every one-line edit in the window takes a pasted, dropped or set line break
// as one blank: a text with a line break in it would show as one line but be
// stored as two.
void keepEditsOnOneLine(QWidget &window);

} // namespace lantrove
