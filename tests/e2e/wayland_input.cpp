// A small input client of the Wayland tests: a pointer and a keyboard of its
// own on the compositor's seat, and activation tokens as a launcher makes
// them (xdg-activation). The devices come from the virtual-pointer and
// virtual-keyboard protocols of wlroots-based compositors (the keyboard has
// the system's US layout, as a real one would), or from KWin's fake input.
// Commands, one a line on standard input, each answered by a line:
//   click X Y    moves the pointer to X Y of the desktop and clicks there
//   rightclick X Y  the same with the right button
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// None of these protocols is among the system's protocol files: their
// interfaces, as far as they are used here.
const wl_interface *kNoTypes[6] = {};

extern const wl_interface kVirtualPointer;
const wl_interface *kPointerCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},     {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},     {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},         {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},   {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_message kPointerManagerRequests[] = {{"create_virtual_pointer", "?on", kPointerCreateTypes}};
const wl_interface kPointerManager = {"zwlr_virtual_pointer_manager_v1", 1, 1, kPointerManagerRequests, 0,
                                      nullptr};
enum PointerRequest : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };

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

const wl_message kFakeInputRequests[] = {
    {"authenticate", "ss", kNoTypes},  {"pointer_motion", "ff", kNoTypes},
    {"button", "uu", kNoTypes},        {"axis", "uf", kNoTypes},
    {"touch_down", "2uff", kNoTypes},  {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},      {"touch_cancel", "2", kNoTypes},
    {"touch_frame", "2", kNoTypes},    {"pointer_motion_absolute", "3ff", kNoTypes},
    {"keyboard_key", "4uu", kNoTypes},
};
const wl_interface kFakeInput = {"org_kde_kwin_fake_input", 4, 11, kFakeInputRequests, 0, nullptr};
enum FakeInputRequest : uint32_t { kAuthenticate = 0, kFakeButton = 2, kFakeMotionAbsolute = 9, kFakeKey = 10 };

constexpr uint32_t kLeftButton = 0x110;
constexpr uint32_t kRightButton = 0x111;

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

// "ctrl+pageup" as key codes, in the order they are pressed; none for an
// unknown name.
std::vector<uint32_t> keyCodes(const std::string &keys)
{
    std::vector<uint32_t> codes;
    for (size_t from = 0; from <= keys.size();) {
        const size_t plus = std::min(keys.find('+', from), keys.size());
        const std::string name = keys.substr(from, plus - from);
        const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                      [&](const NamedKey &named) { return name == named.name; });
        if (key == std::end(kKeys))
            return {};
        codes.push_back(key->code);
        from = plus + 1;
    }
    return codes;
}

uint32_t now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return uint32_t(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *pointerManager = nullptr;
    wl_proxy *keyboardManager = nullptr;
    wl_proxy *fakeInput = nullptr;
    xdg_activation_v1 *activation = nullptr;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *globals = static_cast<Globals *>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, kPointerManager.name))
        globals->pointerManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kPointerManager, 1));
    else if (!std::strcmp(interface, kKeyboardManager.name))
        globals->keyboardManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kKeyboardManager, 1));
    else if (!std::strcmp(interface, kFakeInput.name) && version >= 4)
        globals->fakeInput = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kFakeInput, 4));
    else if (!std::strcmp(interface, xdg_activation_v1_interface.name))
        globals->activation =
            static_cast<xdg_activation_v1 *>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void removed(void *, wl_registry *, uint32_t) {}

// A pointer and a keyboard, whichever protocol gives them.
class Devices {
public:
    virtual ~Devices() = default;
    virtual void moveTo(uint32_t x, uint32_t y) = 0;
    virtual void button(uint32_t button, bool down) = 0;
    virtual void key(uint32_t code, bool down) = 0;
};

class VirtualDevices : public Devices {
public:
    VirtualDevices(const Globals &globals, uint32_t width, uint32_t height) : width_(width), height_(height)
    {
        pointer_ = reinterpret_cast<wl_proxy *>(
            wl_proxy_marshal_constructor(globals.pointerManager, 0, &kVirtualPointer, globals.seat, nullptr));
        keyboard_ = reinterpret_cast<wl_proxy *>(
            wl_proxy_marshal_constructor(globals.keyboardManager, 0, &kVirtualKeyboard, globals.seat, nullptr));
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
        keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap_)
            return;
        state_ = xkb_state_new(keymap_);
        char *text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        if (fd >= 0 && write(fd, text, size) == ssize_t(size))
            wl_proxy_marshal(keyboard_, kKeymap, kXkbKeymapFormat, fd, uint32_t(size));
        if (fd >= 0)
            close(fd);
        std::free(text);
    }
    ~VirtualDevices() override
    {
        if (state_)
            xkb_state_unref(state_);
        if (keymap_)
            xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    VirtualDevices(const VirtualDevices &) = delete;
    VirtualDevices &operator=(const VirtualDevices &) = delete;

    bool ready() const { return state_ != nullptr; }

    void moveTo(uint32_t x, uint32_t y) override
    {
        wl_proxy_marshal(pointer_, kMotionAbsolute, now(), x, y, width_, height_);
        wl_proxy_marshal(pointer_, kFrame);
    }
    void button(uint32_t button, bool down) override
    {
        wl_proxy_marshal(pointer_, kButton, now(), button, down ? 1u : 0u);
        wl_proxy_marshal(pointer_, kFrame);
    }
    // Its modifiers follow its keys, as the compositor expects of a real
    // keyboard; the keymap's codes are the Linux ones moved by 8.
    void key(uint32_t code, bool down) override
    {
        xkb_state_update_key(state_, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        wl_proxy_marshal(keyboard_, kKey, now(), code, down ? 1u : 0u);
        wl_proxy_marshal(keyboard_, kModifiers, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                         xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                         xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                         xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    }

private:
    uint32_t width_, height_;
    wl_proxy *pointer_ = nullptr;
    wl_proxy *keyboard_ = nullptr;
    xkb_context *context_ = nullptr;
    xkb_keymap *keymap_ = nullptr;
    xkb_state *state_ = nullptr;
};

// KWin's own: its keyboard takes Linux key codes in the desktop's layout.
class FakeInput : public Devices {
public:
    explicit FakeInput(wl_proxy *fakeInput) : fakeInput_(fakeInput)
    {
        wl_proxy_marshal(fakeInput_, kAuthenticate, "wayland_input", "the tests' clicks and keys");
    }
    void moveTo(uint32_t x, uint32_t y) override
    {
        wl_proxy_marshal(fakeInput_, kFakeMotionAbsolute, wl_fixed_from_int(int(x)), wl_fixed_from_int(int(y)));
    }
    void button(uint32_t button, bool down) override
    {
        wl_proxy_marshal(fakeInput_, kFakeButton, button, down ? 1u : 0u);
    }
    void key(uint32_t code, bool down) override { wl_proxy_marshal(fakeInput_, kFakeKey, code, down ? 1u : 0u); }

private:
    wl_proxy *fakeInput_;
};

void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    *static_cast<std::string *>(data) = token;
}

std::string activationToken(wl_display *display, xdg_activation_v1 *activation)
{
    std::string token;
    xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(activation);
    static const xdg_activation_token_v1_listener tokenListener = {tokenDone};
    xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
    xdg_activation_token_v1_commit(request);
    while (token.empty() && wl_display_dispatch(display) >= 0) {
    }
    xdg_activation_token_v1_destroy(request);
    return token;
}

// Modifiers pressed in order, the last key pressed and released, then the
// modifiers released; false for an unknown key.
bool pressKeys(Devices &devices, const std::string &keys)
{
    const std::vector<uint32_t> codes = keyCodes(keys);
    if (codes.empty())
        return false;
    for (uint32_t code : codes)
        devices.key(code, true);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        devices.key(*code, false);
    return true;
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
    std::unique_ptr<Devices> devices;
    if (globals.pointerManager && globals.keyboardManager && globals.seat) {
        auto virtualDevices = std::make_unique<VirtualDevices>(globals, width, height);
        if (!virtualDevices->ready()) {
            std::fprintf(stderr, "no keymap for the US layout\n");
            return 1;
        }
        devices = std::move(virtualDevices);
    } else if (globals.fakeInput) {
        devices = std::make_unique<FakeInput>(globals.fakeInput);
    } else {
        std::fprintf(stderr, "the compositor offers no virtual pointer and keyboard, nor fake input\n");
        return 1;
    }
    wl_display_roundtrip(display);

    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        unsigned x = 0, y = 0;
        char keys[64];
        const bool right = std::sscanf(line, "rightclick %u %u", &x, &y) == 2;
        if (right || std::sscanf(line, "click %u %u", &x, &y) == 2) {
            devices->moveTo(x, y);
            wl_display_roundtrip(display);
            devices->button(right ? kRightButton : kLeftButton, true);
            devices->button(right ? kRightButton : kLeftButton, false);
            wl_display_roundtrip(display);
            std::printf("clicked\n");
        } else if (std::sscanf(line, "move %u %u", &x, &y) == 2) {
            devices->moveTo(x, y);
            wl_display_roundtrip(display);
            std::printf("moved\n");
        } else if (std::sscanf(line, "key %63s", keys) == 1) {
            const bool known = pressKeys(*devices, keys);
            wl_display_roundtrip(display);
            std::printf(known ? "pressed\n" : "unknown key\n");
        } else if (!std::strncmp(line, "token", 5)) {
            std::printf("%s\n", globals.activation ? activationToken(display, globals.activation).c_str() : "");
        } else {
            std::printf("unknown command\n");
        }
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
