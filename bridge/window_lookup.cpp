// The NSWindow behind a host Window: the host's integer property "Handle".
#include "bridge/window_lookup.h"

#include <cstdint>

#include "bridge/cocoa_guard.h"
#include "bridge/host_entry.h"

extern "C" NSWindowRef REALGetWindowHandleNSWindow(REALwindow window) {
  CocoaInit();
  int32_t handle = 0;
  if (!REALGetPropValueInt32(reinterpret_cast<REALobject>(window), "Handle", &handle)) {
    return nullptr;
  }
  return reinterpret_cast<NSWindowRef>(static_cast<intptr_t>(handle));
}
