// A small input client of the Wayland tests: a pointer of its own on the
// compositor's seat (the wlroots virtual-pointer protocol), and activation
// tokens as a launcher makes them (xdg-activation). Commands, one a line on
// standard input, each answered by a line:
//   click X Y    moves the pointer to X Y of the desktop and clicks there
//   move X Y     moves the pointer to X Y of the desktop
//   token        makes an activation token and prints it
// Usage: wayland_input DESKTOP_WIDTH DESKTOP_HEIGHT
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *pointerManager = nullptr;
    xdg_activation_v1 *activation = nullptr;
};

void announced(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (!std::strcmp(interface, wl_seat_interface.name) && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, kPointerManager.name))
        globals->pointerManager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kPointerManager, 1));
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
    if (!globals.pointerManager || !globals.activation) {
        std::fprintf(stderr, "the compositor offers no virtual pointer or no activation\n");
        return 1;
    }
    auto *pointer = reinterpret_cast<wl_proxy *>(
        wl_proxy_marshal_constructor(globals.pointerManager, 0, &kVirtualPointer, globals.seat, nullptr));
    wl_display_roundtrip(display);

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
