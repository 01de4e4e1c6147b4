#include "xtestserver.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace lantrove::testing {

namespace {

template <typename T>
struct Freed {
    T *reply;
    ~Freed() { std::free(reply); }
    T *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace

XvfbServer::XvfbServer()
{
    // -displayfd: the server takes the first free display and tells its number.
    process_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp"});
    if (!process_.waitForStarted(10000))
        return;
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(20000))
        line += process_.readAllStandardOutput();
    if (line.trimmed().isEmpty())
        return;
    display_ = QStringLiteral(":") + QString::fromLatin1(line.trimmed());
}

XvfbServer::~XvfbServer()
{
    process_.terminate();
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished();
}

XProbe::XProbe(const QString &display)
{
    int screen = 0;
    connection_ = xcb_connect(display.toLocal8Bit().constData(), &screen);
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    activeWindowAtom_ = atom("_NET_ACTIVE_WINDOW");
    // Requests to a window manager reach every client that listens on the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

XProbe::~XProbe()
{
    xcb_disconnect(connection_);
}

bool XProbe::connected() const
{
    return root_ != 0;
}

uint32_t XProbe::atom(const char *name)
{
    Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return reply ? reply->atom : 0;
}

std::vector<uint32_t> XProbe::rootChildren()
{
    Freed<xcb_query_tree_reply_t> tree{
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr)};
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    return {children, children + xcb_query_tree_children_length(tree.reply)};
}

std::optional<uint32_t> XProbe::shownWindowOf(qint64 pid)
{
    const uint32_t pidAtom = atom("_NET_WM_PID");
    for (const uint32_t window : rootChildren()) {
        Freed<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr)};
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        Freed<xcb_get_property_reply_t> property{xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
        if (property && xcb_get_property_value_length(property.reply) == 4 &&
            *static_cast<uint32_t *>(xcb_get_property_value(property.reply)) == uint32_t(pid))
            return window;
    }
    return std::nullopt;
}

QString XProbe::windowName(uint32_t window)
{
    Freed<xcb_get_property_reply_t> property{xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0,
                         1024),
        nullptr)};
    if (!property)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(property.reply)),
                             xcb_get_property_value_length(property.reply));
}

uint32_t XProbe::coverScreen()
{
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1280, 800, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection_, window);
    raise(window);
    return window;
}

void XProbe::raise(uint32_t window)
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Children of the root come bottom first.
bool XProbe::isAbove(uint32_t upper, uint32_t lower)
{
    int upperAt = -1;
    int lowerAt = -1;
    const std::vector<uint32_t> children = rootChildren();
    for (int i = 0; i < int(children.size()); ++i) {
        if (children[i] == upper)
            upperAt = i;
        if (children[i] == lower)
            lowerAt = i;
    }
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

std::vector<std::pair<uint32_t, uint32_t>> XProbe::activationRequests()
{
    // A round trip first, so that everything sent so far has arrived.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    std::vector<std::pair<uint32_t, uint32_t>> requests;
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == activeWindowAtom_)
                requests.emplace_back(message->window, message->data.data32[0]);
        }
        std::free(event);
    }
    return requests;
}

} // namespace lantrove::testing
