// Allocation for what start-up builds and hands to the host (module definitions,
// method arrays, names, rewritten declarations, legacy records). Everything goes
// through one replaceable allocator so that the out-of-memory roads can be
// exercised, and what start-up gives back on those roads (or after a temporary
// record has served) goes through one deallocator, so that they can be seen to
// give back what they took. The memory the allocator returns must be freeable with
// free(): a caller of AddClassParameter frees its result so.
#pragma once

#include <cstddef>

using StartupAllocator = void* (*)(size_t count, size_t size);

// calloc unless replaced (start-up only; never changed while REALPluginMain runs).
extern StartupAllocator gStartupAlloc;

using StartupDeallocator = void (*)(void* block);

// free unless replaced, at the same times as gStartupAlloc.
extern StartupDeallocator gStartupFree;

// A zero-filled block of count * size bytes, or null.
inline void* StartupAlloc(size_t count, size_t size) { return gStartupAlloc(count, size); }

// A block of size bytes that the caller fills wholly before anything reads it (a
// copy of a text put together in place), or null. The default allocator does not
// zero-fill it; a replaced one serves it as StartupAlloc(size, 1), so that every
// allocation of start-up goes through the one hook.
void* StartupAllocCopy(size_t size);

// Gives back a block of StartupAlloc (null is ignored).
inline void StartupFree(void* block) { gStartupFree(block); }

// A newly allocated copy of text, or null.
char* StartupCopyString(const char* text);
