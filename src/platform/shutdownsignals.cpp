#include "platform/shutdownsignals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace lantrove {

namespace {

constexpr std::array kShutdownSignals{SIGTERM, SIGHUP, SIGINT};

std::atomic<int> writeEnd{-1};

// Runs in the signal's context, on any thread: nothing but send(2), which is
// safe there.
extern "C" void onShutdownSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full socket already holds a signal to act on: losing this one is fine.
    [[maybe_unused]] const ssize_t sent =
        ::send(writeEnd.load(), &number, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    errno = savedErrno;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    writeEnd.store(fds_[0]);
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::readPending);

    // The end of a session may leave nobody reading the standard error
    // output; a report written there must not end the program mid-save.
    std::signal(SIGPIPE, SIG_IGN);

    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (const int signal : kShutdownSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onShutdownSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&unblocked, signal);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
}

ShutdownSignals::~ShutdownSignals()
{
    for (const int signal : kShutdownSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onShutdownSignal)
            std::signal(signal, SIG_DFL);
    }
    // The writing end stays open: a handler already running on another
    // thread must not write into a descriptor that was closed and reused.
    delete notifier_;
    if (fds_[1] >= 0)
        ::close(fds_[1]);
}

void ShutdownSignals::readPending()
{
    unsigned char numbers[64];
    ssize_t count;
    while ((count = ::read(fds_[1], numbers, sizeof numbers)) > 0) {
        if (!told_) {
            told_ = true;
            emit received(numbers[0]);
        }
    }
}

void ShutdownSignals::endBy(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    ::_exit(128 + signal); // not reached
}

} // namespace lantrove
