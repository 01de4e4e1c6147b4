#include "app/sessionend.h"

#include "app/mainwindow.h"
#include "platform/standarderrordialogs.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace lantrove {

SessionEnd::SessionEnd(TForm1 &window, QString applicationTitle)
    : window_(window), title_(std::move(applicationTitle))
{
    connect(&signals_, &ShutdownSignals::received, this, &SessionEnd::end);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { save(); });
    qGuiApp->installEventFilter(this);
}

// The session manager's order to end reaches the program as a request to
// quit, which would close the window through its close sequence and boxes.
// Once the window has closed, the request is the toolkit's own.
bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::Quit && window_.isVisible()) {
        end(0);
        return true;
    }
    return false;
}

// A window already closed has saved its files.
bool SessionEnd::save()
{
    if (!window_.isVisible())
        return true;
    StandardErrorDialogs report(title_);
    return window_.saveFiles(report);
}

// Runs on the user-interface thread, between two events or inside a box that
// is open: the box's own loop ends with the program's.
void SessionEnd::end(int signal)
{
    if (ending_)
        return;
    ending_ = true;
    signal_ = signal;
    // An import would hold the end: it is dropped, and the lists saved as they stand.
    window_.abandonImport();
    failed_ = !save();
    QCoreApplication::exit(failed_ ? 1 : 0);
}

} // namespace lantrove
