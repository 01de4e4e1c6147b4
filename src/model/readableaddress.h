#pragma once

#include <QString>

namespace lantrove {

// An address as a person reads it, where it is stored as browsers store it:
// percent-encoded UTF-8 decoded ("cr%C3%A8me" reads "crème") and IDNA host
// labels in their letters ("xn--ptisserie-b2a" reads "pâtisserie"). Empty
// when it reads as it is written.
QString readableAddress(const QString &address);

// The words of an address, the marks that join them (- _ + . / and the
// like) read as blanks: "crème-brûlée" reads "crème brûlée".
QString wordsOf(const QString &text);

} // namespace lantrove
