#pragma once

#include <QStringView>

namespace lantrove {

// Drops name their source by the dragged control's object name, compared
// exactly: these rules say what each drop target acts on.
inline constexpr const char *kCaptureListName = "ListBox1";

// Whether the source is the capture list (the one source the green box and
// the category lists take an address from).
bool isCaptureList(QStringView source);

// The category whose selected address a drop on the button of category
// buttonRow moves there: another category's list, else -1.
int categoryMovedOntoButton(int buttonRow, QStringView source);

// The category whose selected address a drop on the address box copies into
// its history: any category list, else -1.
int categoryCopiedIntoAddressBox(QStringView source);

} // namespace lantrove
