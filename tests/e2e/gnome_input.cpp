// A small input client of the GNOME tests: a pointer and a keyboard through
// mutter's remote-desktop interface on the session bus, which GNOME Shell
// offers to the programs of its session (a remote-desktop session lives as
// long as the connection that made it, hence a program and not gdbus).
// Absolute pointer positions need a screen-cast stream of the monitor,
// tied to the remote-desktop session; where the stream cannot start (no
// PipeWire), the pointer is pushed to the top left corner and moved from
// there by relative steps, which mutter applies unaccelerated.
// Commands, one a line on standard input, each answered by a line, as for
// the tests' Wayland input client:
//   click X Y    moves the pointer to X Y of the desktop and clicks there
//   move X Y     moves the pointer to X Y of the desktop
//   key KEYS     presses and releases a key with modifiers held, into the
//                focused window: ctrl+l, ctrl+Tab, alt+o, Return (keysym
//                names; ctrl, alt, shift and super for the left modifiers)
//   type TEXT    types the text, one character after the other
// Usage: gnome_input
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const QString kRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
constexpr int kLeftButton = 0x110;

class Devices {
public:
    explicit Devices(QDBusConnection bus) : bus_(bus) {}

    bool start() {
        if (!startSession(true) && !startSession(false)) return false;
        if (!stream_) {
            std::fprintf(stderr, "no screen-cast stream: the pointer moves by relative steps\n");
            call("NotifyPointerMotionRelative", -100000.0, -100000.0);
        }
        return true;
    }

    void moveTo(double x, double y) {
        if (stream_) {
            call("NotifyPointerMotionAbsolute", *stream_, x, y);
        } else {
            call("NotifyPointerMotionRelative", x - x_, y - y_);
        }
        x_ = x;
        y_ = y;
    }
    void button(bool pressed) { call("NotifyPointerButton", kLeftButton, pressed); }
    void keysym(xkb_keysym_t keysym, bool pressed) { call("NotifyKeyboardKeysym", uint(keysym), pressed); }

private:
    bool startSession(bool withStream) {
        QDBusInterface desktop(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop, bus_);
        const QDBusReply<QDBusObjectPath> created = desktop.call("CreateSession");
        if (!created.isValid()) {
            std::fprintf(stderr, "no remote-desktop session: %s\n", qPrintable(created.error().message()));
            return false;
        }
        session_ = std::make_unique<QDBusInterface>(kRemoteDesktop, created.value().path(),
                                                    kRemoteDesktop + ".Session", bus_);
        stream_ = withStream ? monitorStream(session_->property("SessionId").toString()) : std::nullopt;
        const QDBusMessage started = session_->call("Start");
        if (started.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(stderr, "the remote-desktop session does not start: %s\n",
                         qPrintable(started.errorMessage()));
            return false;
        }
        return true;
    }

    // A stream of the primary monitor, in the remote-desktop session.
    std::optional<QString> monitorStream(const QString &sessionId) {
        QDBusInterface cast(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast, bus_);
        const QDBusReply<QDBusObjectPath> created =
            cast.call("CreateSession", QVariantMap{{"remote-desktop-session-id", sessionId}});
        if (!created.isValid()) return std::nullopt;
        QDBusInterface castSession(kScreenCast, created.value().path(), kScreenCast + ".Session", bus_);
        const QDBusReply<QDBusObjectPath> stream = castSession.call("RecordMonitor", QString(), QVariantMap{});
        if (!stream.isValid()) return std::nullopt;
        return stream.value().path();
    }

    template <typename... Arguments>
    void call(const char *method, Arguments... arguments) {
        const QDBusMessage reply = session_->call(method, arguments...);
        if (reply.type() == QDBusMessage::ErrorMessage)
            std::fprintf(stderr, "%s: %s\n", method, qPrintable(reply.errorMessage()));
    }

    QDBusConnection bus_;
    std::unique_ptr<QDBusInterface> session_;
    std::optional<QString> stream_;
    double x_ = 0, y_ = 0;
};

xkb_keysym_t keysymOf(const QString &name) {
    static const QMap<QString, QString> modifiers{
        {"ctrl", "Control_L"}, {"alt", "Alt_L"}, {"shift", "Shift_L"}, {"super", "Super_L"}};
    return xkb_keysym_from_name(qPrintable(modifiers.value(name, name)), XKB_KEYSYM_NO_FLAGS);
}

// "ctrl+l": the modifiers held in order, the last key pressed and released.
bool pressKeys(Devices &devices, const QString &keys) {
    QList<xkb_keysym_t> held;
    for (const QString &name : keys.split('+')) {
        const xkb_keysym_t keysym = keysymOf(name);
        if (keysym == XKB_KEY_NoSymbol) return false;
        held.append(keysym);
    }
    for (const xkb_keysym_t keysym : held) devices.keysym(keysym, true);
    for (auto keysym = held.rbegin(); keysym != held.rend(); ++keysym) devices.keysym(*keysym, false);
    return true;
}

void type(Devices &devices, const QString &text) {
    for (const uint character : text.toUcs4()) {
        const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
        devices.keysym(keysym, true);
        devices.keysym(keysym, false);
    }
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Devices devices(QDBusConnection::sessionBus());
    if (!devices.start()) return 1;

    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        const QString command = QString::fromUtf8(line).chopped(line[std::strlen(line) - 1] == '\n' ? 1 : 0);
        unsigned x = 0, y = 0;
        if (std::sscanf(line, "click %u %u", &x, &y) == 2) {
            devices.moveTo(x, y);
            devices.button(true);
            devices.button(false);
            std::printf("clicked\n");
        } else if (std::sscanf(line, "move %u %u", &x, &y) == 2) {
            devices.moveTo(x, y);
            std::printf("moved\n");
        } else if (command.startsWith("key ")) {
            std::printf(pressKeys(devices, command.mid(4)) ? "pressed\n" : "unknown key\n");
        } else if (command.startsWith("type ")) {
            type(devices, command.mid(5));
            std::printf("typed\n");
        } else {
            std::printf("unknown command\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
