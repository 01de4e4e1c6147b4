#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lantrove {

// An address that comes from outside the program (the external browser, a
// page's links, a drop), written as a browser writes it wherever the
// program's Windows-1252 files could not keep it as it is:
// - each control character percent-encoded: CR as "%0D", LF as "%0A", NUL as
//   "%00", every other C0 control and DEL alike, so that it is one line;
// - a host holding a character the code page lacks in its IDNA form
//   ("xn--..."), with a scheme or without one as a browser's address box
//   takes it ("пример.рф/путь", "www.пример.рф");
// - every other such character as its percent-encoded UTF-8 ("%D0%9C").
// Nothing else changes: an address the files can keep comes back as it is.
QString addressFromOutside(QStringView address);
QStringList addressesFromOutside(QStringList addresses);

// UTF-8 text in which a byte that is not part of a valid sequence stands as
// "%XX", as in an address: a file name in another encoding keeps its bytes.
QString fromUtf8KeepingBytes(QByteArrayView bytes);

} // namespace lantrove
