// The NSWindow behind a host Window.
#pragma once

#include "platform/platform.h"
#include "plugin/rb_records.h"

extern "C" {

// The host's integer property "Handle" read as an NSWindow, or nil when the host
// gives none. Runs CocoaInit first.
NSWindowRef REALGetWindowHandleNSWindow(REALwindow window);

}  // extern "C"
