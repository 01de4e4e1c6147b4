#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace lantrove {

// A top-level window as a desktop lists it: native windows and XWayland
// ones alike.
struct DesktopWindow {
    quint32 key = 0; // what activate() finds it by
    QString appId;   // the X class for an X window
    QString title;
    // The order of its last activation since the list was first read: the
    // higher the later; 0 when it was not activated since.
    quint64 activatedOrder = 0;
    // Its process, and its X window id when it is an X window; 0 when not
    // known.
    qint64 pid = 0;
    quint32 x11Id = 0;
    // Its last change that its browser writes down (title, activation, the
    // user's input in it), where the desktop tells; invalid when unknown.
    QDateTime lastChange;

    friend bool operator==(const DesktopWindow &, const DesktopWindow &) = default;
};

// One desktop's list of its windows, with the order the user used them in,
// and the activation of one of them. Each desktop that tells this to a
// program has its own implementation.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;

    // The windows now; none where this desktop does not list them to this
    // program (another desktop, or one that does not answer). From any thread.
    virtual std::optional<std::vector<DesktopWindow>> windows() = 0;
    // Reads what the desktop sent since: from the window's thread, before a
    // capture.
    virtual void update() {}
    // Brings the window of the last listing with this key to the front.
    virtual void activate(quint32 key) = 0;
    // Once activated: waits, if the desktop needs it, until the activation
    // holds. From a thread other than the window's.
    virtual void confirmActivation() {}
};

} // namespace lantrove
