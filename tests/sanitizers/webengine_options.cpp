// Linked into the browser tests when they are built with the sanitizers: the
// web engine (Chromium inside Qt, not built with them) deletes objects of its
// own through a pointer to a smaller type when a page goes away. That one
// check is off in the one program that runs pages; every other stays on.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
