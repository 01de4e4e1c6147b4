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
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { end(0); });
}

// Runs on the user-interface thread, between two events or inside a box that
// is open: the box's own loop ends with the program's.
void SessionEnd::end(int signal)
{
    if (ending_)
        return;
    ending_ = true;
    signal_ = signal;
    // A window already closed has saved its files.
    if (window_.isVisible()) {
        StandardErrorDialogs report(title_);
        failed_ = !window_.saveFiles(report);
    }
    QCoreApplication::exit(failed_ ? 1 : 0);
}

} // namespace lantrove
