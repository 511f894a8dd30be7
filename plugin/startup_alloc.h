// Allocation for what start-up builds and hands to the host (module definitions,
// method arrays, names, rewritten declarations, legacy records). Everything goes
// through one zero-filling allocator so that the out-of-memory roads can be
// exercised; the memory it returns must be freeable with free().
#pragma once

#include <cstddef>

using StartupAllocator = void* (*)(size_t count, size_t size);

// calloc unless replaced (start-up only; never changed while REALPluginMain runs).
extern StartupAllocator gStartupAlloc;

// A zero-filled block of count * size bytes, or null.
inline void* StartupAlloc(size_t count, size_t size) { return gStartupAlloc(count, size); }

// A newly allocated copy of text, or null.
char* StartupCopyString(const char* text);
