#include "app/mainwindow.h"

#include "browser/webbrowser.h"
#include "ui_mainwindow.h"

namespace lantrove {

void TForm1::wireBrowserPage()
{
}

} // namespace lantrove
