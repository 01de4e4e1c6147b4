#include "dragdrop/droprules.h"

#include "model/categorytable.h"

#include <QLatin1StringView>

namespace lantrove {

bool isCaptureList(QStringView source)
{
    return source == QLatin1StringView(kCaptureListName);
}

int categoryMovedOntoButton(int buttonRow, QStringView source)
{
    const int row = categoryByList(source);
    return row == buttonRow ? -1 : row;
}

int categoryCopiedIntoAddressBox(QStringView source)
{
    return categoryByList(source);
}

} // namespace lantrove
