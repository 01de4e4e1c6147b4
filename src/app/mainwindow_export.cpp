#include "app/mainwindow.h"

#include "ui_mainwindow.h"

namespace lantrove {

void TForm1::wireExportPanel()
{
}

} // namespace lantrove
