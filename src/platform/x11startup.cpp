#include "platform/x11startup.h"

#include "platform/waylandactivation.h"
#include "platform/windowmanager.h"
#include "platform/x11connection.h"

#include <QList>
#include <QWidget>

#include <cstring>

namespace lantrove {

namespace {

constexpr qsizetype kMessageBytes = 20;

// The startup notification protocol sends its text to the root window, in
// pieces: the first of a kind of its own, the next ones of another.
void sendStartupMessage(xcb_connection_t *connection, xcb_window_t sender, const QByteArray &startupId)
{
    const xcb_atom_t begin = x11Atom(connection, "_NET_STARTUP_INFO_BEGIN", true);
    const xcb_atom_t more = x11Atom(connection, "_NET_STARTUP_INFO", true);
    bool first = true;
    for (const QByteArray &piece : startupRemoveMessages(startupId)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = sender;
        message.type = first ? begin : more;
        std::memcpy(message.data.data8, piece.constData(), size_t(piece.size()));
        xcb_send_event(connection, 0, x11RootWindow(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&message));
        first = false;
    }
}

// As a pager asks it for the user: the window manager weighs the time.
void askActivation(xcb_connection_t *connection, xcb_window_t window, quint32 time)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11Atom(connection, "_NET_ACTIVE_WINDOW", true);
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = time;
    xcb_send_event(connection, 0, x11RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

} // namespace

quint32 startupTime(const QByteArray &startupId)
{
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool number = false;
    const quint32 time = startupId.mid(at + 5).toUInt(&number);
    return number ? time : 0;
}

// Quotes and backslashes are escaped; an id from a launcher holds no blank.
QList<QByteArray> startupRemoveMessages(const QByteArray &startupId)
{
    QByteArray text = "remove: ID=";
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += '\0';
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size(); at += kMessageBytes)
        pieces << text.mid(at, kMessageBytes).leftJustified(kMessageBytes, '\0');
    return pieces;
}

bool activateForStartup(QWidget &window, const QByteArray &startupId)
{
    xcb_connection_t *connection = x11Connection();
    const QByteArray id = validActivationToken(startupId);
    if (!connection || id.isEmpty() || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const auto handle = xcb_window_t(window.winId());
    // The window manager ties the window to the launch by this property.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, handle, x11Atom(connection, "_NET_STARTUP_ID", true),
                        x11Atom(connection, "UTF8_STRING", true), 8, uint32_t(id.size()), id.constData());
    const quint32 time = startupTime(id);
    const bool activated = time != 0 && windowManagerPresent();
    if (activated)
        askActivation(connection, handle, time);
    sendStartupMessage(connection, handle, id);
    xcb_flush(connection);
    return activated;
}

} // namespace lantrove
