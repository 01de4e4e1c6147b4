#pragma once

#include "platform/shutdownsignals.h"

#include <QObject>
#include <QString>

namespace lantrove {

class TForm1;

// The end of the desktop session or of the terminal. The window's files are
// saved as a close saves them, with no box that waits for an answer (its
// texts go to the standard error output):
// - on SIGTERM, SIGHUP or SIGINT, and when the session manager tells the
//   program to end, after which the program ends;
// - when the session manager asks for a save, at a log-off or at a
//   checkpoint of a session that goes on: the program goes on until it is
//   told to end.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    SessionEnd(TForm1 &window, QString applicationTitle);

    // The signal that ended the program, or 0.
    int signal() const { return signal_; }
    // Whether the files could not all be saved at the end.
    bool failed() const { return failed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool save();
    void end(int signal);

    TForm1 &window_;
    QString title_;
    ShutdownSignals signals_;
    bool ending_ = false;
    int signal_ = 0;
    bool failed_ = false;
};

} // namespace lantrove
