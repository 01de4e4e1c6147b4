// A small input client of the Wayland tests: a pointer and a keyboard of its
// own on the compositor's seat (the virtual-pointer and virtual-keyboard
// protocols; the keyboard has the system's US layout, as a real one would),
// and activation tokens as a launcher makes them (xdg-activation). Commands,
// one a line on standard input, each answered by a line:
//   click X Y    moves the pointer to X Y of the desktop and clicks there
//   move X Y     moves the pointer to X Y of the desktop
//   key KEYS     presses and releases a key with modifiers held, into the
//                focused window: ctrl+pageup, alt+1 (see kKeys)
//   token        makes an activation token and prints it
// Usage: wayland_input DESKTOP_WIDTH DESKTOP_HEIGHT
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <algorithm>

namespace {

// The virtual-pointer protocol is not among the system's protocol files: its
// two interfaces, as far as they are used here.
const wl_interface *kNoTypes[6] = {};
extern const wl_interface kVirtualPointer;
const wl_interface *kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},     {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},     {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},         {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},   {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
const wl_interface kPointerManager = {"zwlr_virtual_pointer_manager_v1", 1, 1, kManagerRequests, 0, nullptr};

enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };
constexpr uint32_t kLeftButton = 0x110;

// The virtual-keyboard protocol, likewise.
extern const wl_interface kVirtualKeyboard;
const wl_interface *kKeyboardCreateTypes[] = {&wl_seat_interface, &kVirtualKeyboard};
const wl_message kKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kVirtualKeyboard = {"zwp_virtual_keyboard_v1", 1, 4, kKeyboardRequests, 0, nullptr};
const wl_message kKeyboardManagerRequests[] = {{"create_virtual_keyboard", "on", kKeyboardCreateTypes}};
const wl_interface kKeyboardManager = {"zwp_virtual_keyboard_manager_v1", 1, 1, kKeyboardManagerRequests, 0,
                                       nullptr};
enum KeyboardRequest : uint32_t { kKeymap = 0, kKey = 1, kModifiers = 2 };
constexpr uint32_t kXkbKeymapFormat = 1;

// The keys a test may press, by the names the commands give them, with their
// Linux key codes.
struct NamedKey {
    const char *name;
    uint32_t code;
};
constexpr NamedKey kKeys[] = {
    {"ctrl", 29}, {"alt", 56}, {"shift", 42}, {"tab", 15}, {"pageup", 104}, {"pagedown", 109},
    {"1", 2},     {"2", 3},    {"3", 4},      {"4", 5},   {"5", 6},        {"6", 7},
    {"7", 8},     {"8", 9},    {"9", 10},
};

bool keyCode(const std::string &name, uint32_t &code)
{
    for (const NamedKey &key : kKeys) {
        if (name == key.name) {
            code = key.code;
            return true;
        }
    }
    return false;
}

// A keyboard on the seat with the system's US layout; its modifiers follow
// its keys, as the compositor expects of a real one.
class Keyboard {
public:
    Keyboard(wl_proxy *manager, wl_seat *seat, wl_display *display) : display_(display)
    {
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap_)
            return;
        state_ = xkb_state_new(keymap_);
        keyboard_ = reinterpret_cast<wl_proxy *>(
            wl_proxy_marshal_constructor(manager, 0, &kVirtualKeyboard, seat, nullptr));
        char *text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == ssize_t(size))
            wl_proxy_marshal(keyboard_, kKeymap, kXkbKeymapFormat, fd, uint32_t(size));
        if (fd >= 0)
            close(fd);
        std::free(text);
        wl_display_roundtrip(display_);
    }
    ~Keyboard()
    {
        if (state_)
            xkb_state_unref(state_);
        if (keymap_)
            xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    Keyboard(const Keyboard &) = delete;
    Keyboard &operator=(const Keyboard &) = delete;

    bool ready() const { return keyboard_ != nullptr; }

    // "ctrl+pageup": the modifiers pressed in order, the last key pressed
    // and released, then the modifiers released.
    bool press(const std::string &keys)
    {
        std::vector<uint32_t> codes;
        for (size_t from = 0; from <= keys.size();) {
            const size_t plus = std::min(keys.find('+', from), keys.size());
            uint32_t code = 0;
            if (!keyCode(keys.substr(from, plus - from), code))
                return false;
            codes.push_back(code);
            from = plus + 1;
        }
        for (uint32_t code : codes)
            send(code, true);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            send(*code, false);
        wl_display_roundtrip(display_);
        return true;
    }

private:
    void send(uint32_t code, bool down);

    wl_display *display_;
    xkb_context *context_ = nullptr;
    xkb_keymap *keymap_ = nullptr;
    xkb_state *state_ = nullptr;
    wl_proxy *keyboard_ = nullptr;
};

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *pointerManager = nullptr;
    wl_proxy *keyboardManager = nullptr;
    xdg_activation_v1 *activation = nullptr;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, kPointerManager.name))
        globals->pointerManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kPointerManager, 1));
    else if (!std::strcmp(interface, kKeyboardManager.name))
        globals->keyboardManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kKeyboardManager, 1));
    else if (!std::strcmp(interface, xdg_activation_v1_interface.name))
        globals->activation =
            static_cast<xdg_activation_v1 *>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void removed(void *, wl_registry *, uint32_t) {}

uint32_t now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return uint32_t(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

void Keyboard::send(uint32_t code, bool down)
{
    // The keymap's codes are the Linux ones moved by 8, as in every XKB map.
    xkb_state_update_key(state_, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    wl_proxy_marshal(keyboard_, kKey, now(), code, down ? 1u : 0u);
    wl_proxy_marshal(keyboard_, kModifiers, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                     xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                     xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                     xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
}

void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    *static_cast<std::string *>(data) = token;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESKTOP_WIDTH DESKTOP_HEIGHT\n", argv[0]);
        return 2;
    }
    const uint32_t width = uint32_t(std::atoi(argv[1])), height = uint32_t(std::atoi(argv[2]));
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    static const wl_registry_listener listener = {announced, removed};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.pointerManager || !globals.keyboardManager || !globals.activation) {
        std::fprintf(stderr, "the compositor offers no virtual pointer, keyboard or activation\n");
        return 1;
    }
    auto *pointer = reinterpret_cast<wl_proxy *>(
        wl_proxy_marshal_constructor(globals.pointerManager, 0, &kVirtualPointer, globals.seat, nullptr));
    wl_display_roundtrip(display);
    Keyboard keyboard(globals.keyboardManager, globals.seat, display);
    if (!keyboard.ready()) {
        std::fprintf(stderr, "no keymap for the US layout\n");
        return 1;
    }

    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned x = 0, y = 0;
        if (std::sscanf(line, "click %u %u", &x, &y) == 2) {
            wl_proxy_marshal(pointer, kMotionAbsolute, now(), x, y, width, height);
            wl_proxy_marshal(pointer, kFrame);
            wl_display_roundtrip(display);
            wl_proxy_marshal(pointer, kButton, now(), kLeftButton, 1u);
            wl_proxy_marshal(pointer, kFrame);
            wl_proxy_marshal(pointer, kButton, now(), kLeftButton, 0u);
            wl_proxy_marshal(pointer, kFrame);
            wl_display_roundtrip(display);
            std::printf("clicked\n");
        } else if (std::sscanf(line, "move %u %u", &x, &y) == 2) {
            wl_proxy_marshal(pointer, kMotionAbsolute, now(), x, y, width, height);
            wl_proxy_marshal(pointer, kFrame);
            wl_display_roundtrip(display);
            std::printf("moved\n");
        } else if (char keys[64]; std::sscanf(line, "key %63s", keys) == 1) {
            std::printf(keyboard.press(keys) ? "pressed\n" : "unknown key\n");
        } else if (!std::strncmp(line, "token", 5)) {
            std::string token;
            xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(globals.activation);
            static const xdg_activation_token_v1_listener tokenListener = {tokenDone};
            xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
            xdg_activation_token_v1_commit(request);
            while (token.empty() && wl_display_dispatch(display) >= 0) {
            }
            xdg_activation_token_v1_destroy(request);
            std::printf("%s\n", token.c_str());
        } else {
            std::printf("unknown command\n");
        }
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
