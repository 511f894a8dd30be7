/*
 * Keeps the replaceable allocation hooks and the copy helpers built on them.
 */
#include "plugin/startup_alloc.h"

#include <cstdlib>
#include <cstring>

StartupAllocator gStartupAlloc = &calloc;
StartupDeallocator gStartupFree = &free;

void* StartupAllocCopy(size_t size) {
  if (gStartupAlloc == &calloc) return malloc(size);
  return gStartupAlloc(size, 1);
}

char* StartupCopyString(const char* text) {
  // The extra byte holds the terminating zero: "ab" takes 3 bytes.
  size_t size = strlen(text) + 1;
  char* copy = static_cast<char*>(StartupAlloc(size, 1));
  if (copy != nullptr) memcpy(copy, text, size);
  return copy;
}
