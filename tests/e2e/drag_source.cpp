// Another X client for the end-to-end scripts: it drags chosen data into the
// program under test, as a browser or a file manager would, and reads the
// clipboard.
//
//   drag_source drag TITLE FORMAT FILE [FORMAT FILE ...]
//     Shows a window titled TITLE. A press of the left button in it drags the
//     bytes of each FILE under its FORMAT, offering a copy, a move and a link
//     with the move proposed, and prints what the target took: "copy",
//     "move", "link" or "none", one line per drag. A target that asks for
//     one of these formats gets its bytes as they are, as from a browser or
//     a file manager (Qt itself would read a text/uri-list as URLs, and give
//     a text/x-moz-url of its first link only).
//     With DRAG_SOURCE_DELAY_MS set, each request is answered that late, or
//     never when it is "never", as by a busy or hung program; each request
//     is told on stderr as "asked FORMAT".
//   drag_source clipboard FILE
//     Writes the clipboard's text, in UTF-8, to FILE.
//   drag_source ping WINDOW
//     Asks the client of the X window WINDOW whether it answers (the window
//     manager's _NET_WM_PING) and prints the milliseconds its answer took;
//     fails after 30 s without one.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Formats = std::vector<std::pair<QString, QByteArray>>;

const char *actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "none";
    }
}

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Answers the drop target's requests for the dragged formats with their
// bytes, before Qt converts them.
class RawFormats : public QAbstractNativeEventFilter {
public:
    RawFormats(xcb_connection_t *connection, const Formats &formats, QByteArray delay)
        : connection_(connection), selection_(atom(connection, "XdndSelection")), delay_(std::move(delay))
    {
        for (const auto &[format, bytes] : formats)
            bytes_.emplace_back(atom(connection, format.toLatin1()), bytes);
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
            return false;
        const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
        if (request->selection != selection_)
            return false;
        if (delay_.isEmpty())
            return answer(*request);
        std::fprintf(stderr, "asked %s\n", atomName(request->target).constData());
        if (delay_ != "never") {
            QTimer::singleShot(delay_.toInt(), [this, copy = *request] {
                if (!answer(copy))
                    notify(copy, XCB_NONE);
            });
        }
        return true;
    }

private:
    bool answer(const xcb_selection_request_event_t &request)
    {
        for (const auto &[target, bytes] : bytes_) {
            if (target != request.target)
                continue;
            const xcb_atom_t property = request.property ? request.property : request.target;
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, target, 8,
                                uint32_t(bytes.size()), bytes.constData());
            notify(request, property);
            return true;
        }
        return false;
    }

    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        xcb_flush(connection_);
    }

    QByteArray atomName(xcb_atom_t value) const
    {
        xcb_get_atom_name_reply_t *reply =
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, value), nullptr);
        QByteArray name = reply ? QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply))
                                : QByteArray::number(value);
        std::free(reply);
        return name;
    }

    xcb_connection_t *connection_;
    xcb_atom_t selection_;
    QByteArray delay_;
    std::vector<std::pair<xcb_atom_t, QByteArray>> bytes_;
};

class DragWindow : public QWidget {
public:
    explicit DragWindow(Formats formats) : formats_(std::move(formats)) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *data = new QMimeData;
        for (const auto &[format, bytes] : formats_)
            data->setData(format, bytes);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction taken =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        std::printf("%s\n", actionName(taken));
        std::fflush(stdout);
    }

private:
    Formats formats_;
};

int usage()
{
    std::fprintf(stderr, "usage: drag_source drag TITLE FORMAT FILE [FORMAT FILE ...]\n"
                         "       drag_source clipboard FILE\n"
                         "       drag_source ping WINDOW\n");
    return 2;
}

// The client echoes the message to the root window, where it is caught.
int ping(xcb_window_t window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The toolkit sends its answer for the root window's structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t pingAtom = atom(connection, "_NET_WM_PING");
    const uint32_t stamp = 4242;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = pingAtom;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    QElapsedTimer took;
    took.start();
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    while (took.elapsed() < 30000) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event);
            const bool pong = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && answer->type == protocols &&
                              answer->data.data32[0] == pingAtom && answer->data.data32[1] == stamp;
            std::free(event);
            if (pong) {
                std::printf("%lld\n", took.elapsed());
                xcb_disconnect(connection);
                return 0;
            }
        }
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&wait, 1, 50);
    }
    xcb_disconnect(connection);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "ping") == 0)
        return ping(xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("clipboard")) {
        QFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(QGuiApplication::clipboard()->text().toUtf8());
        return 0;
    }
    if (args.size() < 5 || args.size() % 2 == 0 || args[1] != QLatin1String("drag"))
        return usage();

    Formats formats;
    for (qsizetype at = 3; at + 1 < args.size(); at += 2) {
        QFile file(args[at + 1]);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        formats.emplace_back(args[at], file.readAll());
    }
    std::unique_ptr<RawFormats> raw;
    if (auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        raw = std::make_unique<RawFormats>(x11->connection(), formats, qgetenv("DRAG_SOURCE_DELAY_MS"));
        app.installNativeEventFilter(raw.get());
    }
    DragWindow window(std::move(formats));
    window.setWindowTitle(args[2]);
    window.resize(200, 120);
    window.show();
    return app.exec();
}
