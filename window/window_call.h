// How a window feature runs its AppKit messages: under the call guard, with the
// NSWindow looked up inside the guard, and the result written only once the
// messages have returned, so that a bridged exception leaves the neutral result.
#pragma once

#include "bridge/cocoa_guard.h"
#include "plugin/plugin_functions.h"

// body(NSWindowRef) answers the result; the lookup may give nil and the body
// decides what a missing window means.
template <typename R, typename Body>
inline R GuardedWindowResult(REALwindow window, R neutral, Body&& body) {
  R result = neutral;
  CocoaGuarded([&] { result = body(REALGetWindowHandleNSWindow(window)); });
  return result;
}

template <typename Body>
inline void GuardedWindowCall(REALwindow window, Body&& body) {
  CocoaGuarded([&] { body(REALGetWindowHandleNSWindow(window)); });
}

// A host Boolean going out: 0 or 1.
inline char HostBool(PlatformBOOL value) { return value != 0 ? 1 : 0; }
