// How a window feature runs its AppKit messages: under the call guard, with the
// NSWindow looked up inside the guard, and the result written only once the
// messages have returned, so that a bridged exception leaves the neutral result.
#pragma once

#include <cstdint>

#include "bridge/cocoa_guard.h"
#include "bridge/window_lookup.h"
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

// A single going out as a host integer: truncated toward zero. Beyond the integer
// range it saturates and NaN reads 0, where a plain conversion would be undefined.
inline int32_t HostInteger(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}
