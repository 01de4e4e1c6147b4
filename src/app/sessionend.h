#pragma once

#include "platform/shutdownsignals.h"

#include <QObject>
#include <QString>

namespace lantrove {

class TForm1;

// The end of the desktop session or of the terminal (a signal, or the session
// manager asking the program to save): the window's files are saved as a
// close saves them, with no box that waits for an answer, and the program
// ends.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    SessionEnd(TForm1 &window, QString applicationTitle);

    // The signal that ended the program, or 0.
    int signal() const { return signal_; }
    // Whether the files could not all be saved at the end.
    bool failed() const { return failed_; }

private:
    void end(int signal);

    TForm1 &window_;
    QString title_;
    ShutdownSignals signals_;
    bool ending_ = false;
    int signal_ = 0;
    bool failed_ = false;
};

} // namespace lantrove
