#pragma once

#include <QObject>

class QSocketNotifier;

namespace lantrove {

// The signals that end a session or a terminal (SIGTERM, SIGHUP, SIGINT),
// handed to the event loop: the handler only writes the signal's number
// into a socket pair, and everything else runs on the user-interface thread.
// A signal that the program was started with ignored (nohup, a background
// job) stays ignored.
class ShutdownSignals : public QObject {
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Ends the process by the signal that asked for the end, as if its
    // default action had run, so that a shell or a session sees why.
    [[noreturn]] static void endBy(int signal);

signals:
    // Only the first signal is told; the ones that follow it while the
    // program ends are read and dropped.
    void received(int signal);

private:
    void readPending();

    int fds_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
    bool told_ = false;
};

} // namespace lantrove
