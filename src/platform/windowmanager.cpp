#include "platform/windowmanager.h"

#include "platform/waylandactivation.h"
#include "platform/x11connection.h"
#include "platform/x11startup.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace lantrove {

namespace {

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> toldExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> margins;
    // An absent property comes back with format 0 and no data, so only four complete 32-bit values
    // are accepted.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, hence the swapped middle indexes: a property of
        // 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
        margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    std::free(reply);
    return margins;
}

// Whether the window manager lists an EWMH feature as supported.
bool supports(xcb_connection_t *connection, const char *feature)
{
    const xcb_atom_t wanted = x11Atom(connection, feature);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, x11RootWindow(connection), x11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                         0, 4096),
        nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        listed = std::find(atoms, atoms + xcb_get_property_value_length(reply) / 4, wanted) !=
                 atoms + xcb_get_property_value_length(reply) / 4;
    }
    std::free(reply);
    return listed;
}

void askForExtents(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, x11RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// The frame a window will get: its own, else that of the window it belongs
// to (the same window manager frames them alike), else none.
QMargins expectedFrame(const QWidget &window)
{
    if (std::optional<QMargins> own = frameExtents(window))
        return *own;
    // The parent may be a child widget, so its top-level window is asked, and only while visible.
    if (const QWidget *parent = window.parentWidget(); parent && parent->window()->isVisible()) {
        if (std::optional<QMargins> parents = frameExtents(*parent->window()))
            return *parents;
    }
    return {};
}

} // namespace

// An EWMH window manager announces itself on the root window.
bool windowManagerPresent()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return true;
    const xcb_atom_t check = x11Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, x11RootWindow(connection), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool present = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return present;
}

void bringToFront(QWidget &window, const QByteArray &activationToken)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    if (!activateWithToken(window, activationToken) && !activateForStartup(window, activationToken))
        window.activateWindow();
}

namespace {

// The window manager counts in the screen's pixels, the window's places in
// its own, larger ones where the screen is scaled.
QMargins inWindowPixels(const QMargins &device, const QWidget &window)
{
    const qreal ratio = window.devicePixelRatioF();
    if (ratio == 1.0)
        return device;
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

std::optional<QMargins> frameExtentsInDevicePixels(const QWidget &window);

} // namespace

std::optional<QMargins> frameExtents(const QWidget &window)
{
    std::optional<QMargins> device = frameExtentsInDevicePixels(window);
    if (!device)
        return std::nullopt;
    return inWindowPixels(*device, window);
}

namespace {

// The window manager answers a request with the property, at its own pace:
// the wait is on the answer, bounded for one that never gives it.
std::optional<QMargins> frameExtentsInDevicePixels(const QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created) || !windowManagerPresent())
        return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t extents = x11Atom(connection, "_NET_FRAME_EXTENTS");
    if (std::optional<QMargins> told = toldExtents(connection, id, extents))
        return told;
    if (!supports(connection, "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    askForExtents(connection, id);
    const QDeadlineTimer bound(2000);
    do {
        QThread::msleep(2);
        if (std::optional<QMargins> told = toldExtents(connection, id, extents))
            return told;
    } while (!bound.hasExpired());
    return std::nullopt;
}

} // namespace

void placeFrameAt(QWidget &window, QPoint topLeft)
{
    const QMargins frame = expectedFrame(window);
    // With a left border of 4 and a top border of 30, a corner at (100, 100) makes the move go to
    // (104, 130).
    window.move(topLeft + QPoint(frame.left(), frame.top()));
}

void centreFrameOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QMargins frame = expectedFrame(window);
    // The frame is centred, not the contents. A 400x300 window with borders 4, 30, 4, 4 (left,
    // top, right, bottom) gives a 408x334 rectangle; on a free area of 1920x1080 at the origin its
    // corner lands at (756, 373), and adding the left and top borders moves the window to (760,
    // 403).
    QRect outer = QRect(QPoint(), window.size()).marginsAdded(frame);
    outer.moveCenter(screen->availableGeometry().center());
    window.move(outer.topLeft() + QPoint(frame.left(), frame.top()));
}

} // namespace lantrove
