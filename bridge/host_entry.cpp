#include "bridge/host_entry.h"

#include "plugin/entry.h"  // rbversion_rbversion, the host version's fallback

REALResolver gResolver = nullptr;  // C linkage from its declaration

namespace {

// The resolver's answer for name as an entry point of type Fn; null when there is
// no resolver or the host lacks it.
template <typename Fn>
Fn Ask(const char* name) {
  return gResolver != nullptr ? reinterpret_cast<Fn>(gResolver(name)) : nullptr;
}

// What each cached pointer holds until its entry point is bound.
#define HOST_ENTRY_CACHED(wrapper, pointer, name, result, parameters, arguments, fallback) \
  result Bind##wrapper parameters {                                                        \
    if (auto fn = Ask<decltype(&wrapper)>(name)) {                                         \
      host_entry::pointer = fn;                                                            \
      return fn arguments;                                                                 \
    }                                                                                      \
    return fallback;                                                                       \
  }
#include "bridge/host_entries.def"

}  // namespace

#define HOST_ENTRY_CACHED(wrapper, pointer, ...) \
  decltype(&wrapper) host_entry::pointer = Bind##wrapper;
#include "bridge/host_entries.def"

extern "C" {

#define HOST_ENTRY_ASKED_ONCE(wrapper, name, result, parameters, arguments, fallback) \
  result wrapper parameters {                                                         \
    if (auto fn = Ask<decltype(&wrapper)>(name)) return fn arguments;                 \
    return fallback;                                                                  \
  }
#define HOST_ENTRY_CACHED(wrapper, pointer, name, result, parameters, arguments, fallback) \
  result wrapper parameters { return host_entry::pointer arguments; }
#include "bridge/host_entries.def"

}  // extern "C"
