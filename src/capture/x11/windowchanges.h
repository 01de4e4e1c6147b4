#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace lantrove {

// When each top-level window of the X server of $DISPLAY last changed in a
// way its browser writes down: its title, its activation, or the user's
// input in it (the time the window says the user last used it, which a
// click or a key in the page sets, even where the title stays the same).
// Watched from the start on a connection and a thread of their own, at no
// cost while nothing happens.
class X11WindowChanges {
public:
    X11WindowChanges();
    ~X11WindowChanges();
    X11WindowChanges(const X11WindowChanges &) = delete;
    X11WindowChanges &operator=(const X11WindowChanges &) = delete;

    // Whether the server is watched.
    bool watching() const;
    // The window's last change seen; the start of the watch when none was
    // seen since (changes before it are unknown). Invalid when nothing is
    // watched. From any thread.
    QDateTime lastChange(quint32 window) const;
    // The program activates this window itself: that activation, seen in
    // the next moment, is not the user's change.
    void expectActivation(quint32 window);

    struct Server;

private:
    void watch();

    std::unique_ptr<Server> server_;
    mutable std::mutex mutex_;
    std::map<quint32, QDateTime> changes_;
    std::map<quint32, QDateTime> expected_; // activations of ours, until when

    QDateTime since_;
    std::thread thread_;
};

} // namespace lantrove
