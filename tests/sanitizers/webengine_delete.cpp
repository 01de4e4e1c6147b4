// Linked into every program of the sanitizer build that may make a web page.
// The web engine (Chromium inside the system's Qt, not built with the
// sanitizers) deletes objects of its own through a pointer to a smaller type
// when a page goes away; AddressSanitizer reports it as a
// new-delete-type-mismatch and has no suppression for that kind. A sized
// delete called from that one library is made unsized, which skips the size
// check for it alone; every other sized delete, ours included, keeps it.
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <new>

namespace {

struct Range {
    ElfW(Addr) begin = 0;
    ElfW(Addr) end = 0;
};

// The executable segments of the web engine's library, found once: it is
// linked, so loaded before any of its code runs.
struct WebEngineCode {
    Range ranges[8];
    int count = 0;

    WebEngineCode()
    {
        dl_iterate_phdr(
            [](dl_phdr_info *info, std::size_t, void *data) {
                auto *code = static_cast<WebEngineCode *>(data);
                if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libQt6WebEngineCore.so"))
                    return 0;
                for (int i = 0; i < info->dlpi_phnum && code->count < 8; ++i) {
                    const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X)) {
                        const ElfW(Addr) begin = info->dlpi_addr + segment.p_vaddr;
                        code->ranges[code->count++] = {begin, begin + segment.p_memsz};
                    }
                }
                return 1;
            },
            this);
    }

    bool holds(const void *address) const
    {
        const auto at = reinterpret_cast<ElfW(Addr)>(address);
        for (int i = 0; i < count; ++i) {
            if (at >= ranges[i].begin && at < ranges[i].end)
                return true;
        }
        return false;
    }
};

using SizedDelete = void (*)(void *, std::size_t) noexcept;

} // namespace

void operator delete(void *pointer, std::size_t size) noexcept
{
    static const WebEngineCode webEngine;
    static const auto sanitizerDelete = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
    if (!sanitizerDelete || webEngine.holds(__builtin_return_address(0)))
        ::operator delete(pointer);
    else
        sanitizerDelete(pointer, size);
}
