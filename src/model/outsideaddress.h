#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lantrove {

// An address that comes from outside the program (the external browser, a
// page's links, a drop) with each control character percent-encoded as a
// browser does: CR as "%0D", LF as "%0A", NUL as "%00", every other C0
// control and DEL alike. Such an address is one line, whatever it held.
QString addressFromOutside(QStringView address);
QStringList addressesFromOutside(QStringList addresses);

} // namespace lantrove
