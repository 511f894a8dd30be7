// The NSWindow behind a host Window: the host's integer property "Handle".
#include "bridge/window_lookup.h"

extern "C" NSWindowRef REALGetWindowHandleNSWindow(REALwindow window) {
  return WindowHandleInline(window);
}
