#pragma once

namespace lantrove {

// Asks for memory that will be read a moment later: items of a large list
// lie apart.
inline void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

} // namespace lantrove
