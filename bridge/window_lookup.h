// The NSWindow behind a host Window.
#pragma once

#include <cstdint>

#include "bridge/cocoa_guard.h"
#include "bridge/host_entry.h"
#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

// The host's integer property "Handle" read as an NSWindow, or nil when the host
// gives none. Runs CocoaInit first.
NSWindowRef REALGetWindowHandleNSWindow(REALwindow window);

}  // extern "C"

// The lookup where the guarded paths make it, inlined: CocoaInit (unless the
// caller has found it done) and the host's property read by their fast paths,
// with the same steps and results.
template <bool WithInit = true>
inline NSWindowRef WindowHandleInline(REALwindow window) {
  if constexpr (WithInit) CocoaInitInline();
  int32_t handle = 0;
  if (!REALGetPropValueInt32Inline(reinterpret_cast<REALobject>(window), "Handle", &handle))
    return nullptr;
  return reinterpret_cast<NSWindowRef>(static_cast<intptr_t>(handle));
}
