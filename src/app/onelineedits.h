#pragma once

#include <QString>

#include <initializer_list>

class QLineEdit;
class QWidget;

namespace lantrove {

// Every one-line edit in the window takes a pasted, dropped or set line break
// as one blank: a text with a line break in it would show as one line but be
// stored as two.
void keepEditsOnOneLine(QWidget &window);

// These edits, stored in the settings file, also refuse a character that the
// file's code page lacks, as it is typed, pasted or dropped, and say why in a
// tooltip under the edit: what they show is what will be stored.
void keepEditsToTheSettingsFile(std::initializer_list<QLineEdit *> edits);

// What the tooltip says when refused is not empty.
QString refusedCharactersText(const QString &refused);

} // namespace lantrove
