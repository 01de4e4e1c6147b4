#include "app/mainwindow.h"

namespace lantrove {

void TForm1::nameArrived(const QString &address, QStringView name)
{
    names_.offer(address, name);
}

} // namespace lantrove
