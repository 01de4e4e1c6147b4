// Linked beside webengine_delete.cpp. At start the web engine makes an
// OpenGL context, which loads the system's Mesa driver; the driver keeps a
// buffer of its own, found through its own globals, and is unloaded as the
// display closes at exit. LeakSanitizer, which looks after that, finds the
// buffer held by nothing and reports a leak in a module it can no longer
// name (so no suppression can match it). The driver is loaded here first,
// never to be unloaded: its globals stay, and so does what they hold.
#include <cstdio>
#include <dlfcn.h>
#include <initializer_list>

namespace {

struct DriverKept {
    DriverKept()
    {
        // The software drivers that a display without a graphics card gets.
        for (const char *driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
            for (const char *folder : {"/usr/lib/x86_64-linux-gnu/dri/", "/usr/lib/aarch64-linux-gnu/dri/",
                                       "/usr/lib64/dri/", "/usr/lib/dri/"}) {
                char path[128] = {};
                std::snprintf(path, sizeof path, "%s%s", folder, driver);
                if (dlopen(path, RTLD_LAZY | RTLD_NODELETE))
                    break;
            }
        }
    }
};

const DriverKept kept;

} // namespace
