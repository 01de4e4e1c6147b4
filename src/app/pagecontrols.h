#pragma once

class QTabWidget;
class QWidget;

namespace lantrove {

// A page the user never sees: its tab is hidden and disabled, so that no key
// (Ctrl+Tab and the like), wheel or tab-bar arrow ever turns to it.
void hidePage(QTabWidget &pages, QWidget *page);

// A page control without tabs whose page only the program chooses: the keys
// and the wheel by which a page control turns its pages do nothing on it.
void keepPagesForTheProgram(QTabWidget &pages);

} // namespace lantrove
