#include "dragdrop/widgets/rawdropdata.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>

namespace lantrove {

namespace {

// A connection of its own: the answer comes as an event, which Qt's own
// connection would take for itself.
struct Connection {
    xcb_connection_t *x = nullptr;
    xcb_window_t window = XCB_NONE;

    Connection() : x(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(x))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        window = xcb_generate_id(x);
        xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    ~Connection()
    {
        if (window != XCB_NONE)
            xcb_destroy_window(x, window);
        xcb_disconnect(x);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return window != XCB_NONE && !xcb_connection_has_error(x); }

    xcb_atom_t atom(const QByteArray &name) const
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(name.size()), name.constData()), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The source's answer, or none when it does not come before the bound.
    std::unique_ptr<xcb_selection_notify_event_t, decltype(&std::free)> answer(QDeadlineTimer bound) const
    {
        while (true) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
                if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY)
                    return {reinterpret_cast<xcb_selection_notify_event_t *>(event), &std::free};
                std::free(event);
            }
            if (bound.hasExpired() || xcb_connection_has_error(x))
                return {nullptr, &std::free};
            pollfd wait{xcb_get_file_descriptor(x), POLLIN, 0};
            ::poll(&wait, 1, int(qMax<qint64>(1, bound.remainingTime())));
        }
    }
};

// Each drag from another program begins, for each window it enters, with
// an XdndEnter message on the toolkit's own connection.
class DragEntries : public QAbstractNativeEventFilter {
public:
    explicit DragEntries(xcb_connection_t *connection)
    {
        const QByteArray name("XdndEnter");
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
                                  nullptr),
            &std::free);
        enter_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t *>(event)->type == enter_)
            ++entered;
        return false;
    }

    quint64 entered = 0;

private:
    xcb_atom_t enter_;
};

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1StringView("xcb");
}

} // namespace

std::optional<quint64> outsideDragNumber()
{
    auto *x11 = onX11() ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return std::nullopt;
    // Watched from the first call on, made as the first drop target is.
    static DragEntries *entries = [x11] {
        auto *filter = new DragEntries(x11->connection());
        qApp->installNativeEventFilter(filter);
        return filter;
    }();
    return entries->entered;
}

std::optional<QByteArray> rawDropData(const QString &format)
{
    if (!onX11())
        return QByteArray();
    Connection connection;
    if (!connection.ok())
        return QByteArray();
    const xcb_atom_t selection = connection.atom("XdndSelection");
    const xcb_atom_t target = connection.atom(format.toLatin1());
    const xcb_atom_t property = connection.atom("LANTROVE_DROP");
    xcb_convert_selection(connection.x, connection.window, selection, target, property, XCB_CURRENT_TIME);
    xcb_flush(connection.x);
    const auto answer = connection.answer(QDeadlineTimer(kDragSourceBoundMs));
    if (!answer)
        return std::nullopt;
    if (answer->property == XCB_NONE)
        return QByteArray();
    // Links and titles: far less than the 16 MB read at once.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection.x,
                               xcb_get_property(connection.x, 1, connection.window, answer->property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 4 * 1024 * 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8 || reply->type == connection.atom("INCR"))
        return QByteArray();
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

} // namespace lantrove
