// The host's entry points, reached through the resolver that the host hands to
// REALPluginMain. Each has one wrapper, made from its row of
// bridge/host_entries.def; each lazily bound one has a cached pointer as well.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "plugin/rb_records.h"

// A host Boolean as the host's entry points answer it: one byte, 0 false.
typedef unsigned char RBBoolean;

extern "C" {

// Stored by REALPluginMain before anything else; never changed afterwards.
extern REALResolver gResolver;

// The wrappers, one per row.
#define HOST_ENTRY_ASKED_ONCE(wrapper, name, result, parameters, ...) result wrapper parameters;
#define HOST_ENTRY_CACHED(wrapper, pointer, name, result, parameters, ...) \
  result wrapper parameters;
#include "bridge/host_entries.def"

}  // extern "C"

// The cached pointers. Such a pointer is never null: until its entry point is
// bound it holds a binder that asks the resolver, keeps a non-null answer in its
// place and calls it, or answers the fallback. A wrapper, whether bound or not, is
// one load and one indirect call; an inlined one is the same in its caller.
namespace host_entry {
#define HOST_ENTRY_CACHED(wrapper, pointer, ...) \
  extern decltype(&wrapper) pointer __attribute__((visibility("hidden")));
#include "bridge/host_entries.def"
}  // namespace host_entry

// REALGetPropValueInt32 where the hot path calls it: one load and one indirect
// call in the caller.
inline RBBoolean REALGetPropValueInt32Inline(REALobject object, const char* propName,
                                             int32_t* value) {
  return host_entry::pGetPropValue(object, propName, value);
}
