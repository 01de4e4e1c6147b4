#include "browser/webbrowser.h"

#include <QWidget>

namespace lantrove {

WebBrowser::WebBrowser(QWidget *host) : QObject(host) {}

WebBrowser::~WebBrowser() = default;

} // namespace lantrove
