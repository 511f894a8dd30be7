// How a feature runs its AppKit messages: under the call guard, with the NSWindow
// looked up inside the guard, and the result written only once the messages have
// returned, so that a bridged exception leaves the neutral result.
#pragma once

#include <cstdint>
#include <type_traits>

#include "bridge/cocoa_guard.h"
#include "bridge/window_lookup.h"
#include "plugin/plugin_functions.h"

// Where CocoaInit runs: at the head of the guard, before its frame (every feature
// but two), or only in the window lookup inside the frame (the style-mask setters
// and the transparency functions), so that it runs once per call.
enum class InitAt { Guard, Lookup };

// What the frame's body reads and writes, in one context: the window, a copy of
// the feature's body (its captures are plain values and references) and the
// result slot. Run<true> makes the lookup with CocoaInit at its head; Run<false>
// without, for a call whose guard has found CocoaInit done already: it is never
// undone, so the lookup's CocoaInit would do nothing.
template <typename R, typename Body>
struct WindowResultCall {
  static_assert(std::is_trivially_copyable_v<Body>,
                "a body captures plain values and references only");
  template <bool InitInLookup>
  static void Run(void* context) {
    auto* call = static_cast<WindowResultCall*>(context);
    call->result = call->body(WindowHandleInline<InitInLookup>(call->window));
  }
  REALwindow window;
  Body body;
  R result;
};

template <typename Body>
struct WindowCall {
  static_assert(std::is_trivially_copyable_v<Body>,
                "a body captures plain values and references only");
  template <bool InitInLookup>
  static void Run(void* context) {
    auto* call = static_cast<WindowCall*>(context);
    call->body(WindowHandleInline<InitInLookup>(call->window));
  }
  REALwindow window;
  Body body;
};

template <InitAt At, typename Call>
inline void RunGuarded(Call& call) {
  void (*run)(void*) = &Call::template Run<true>;
  if constexpr (At == InitAt::Guard) {
    if (cocoa_init::ready) {
      run = &Call::template Run<false>;
    } else {
      CocoaInit();
    }
  }
  CocoaGuardFrame(run, &call);
}

// body(NSWindowRef) answers the result; the lookup may give nil and the body
// decides what a missing window means.
template <InitAt At = InitAt::Guard, typename R, typename Body>
inline R GuardedWindowResult(REALwindow window, R neutral, Body&& body) {
  WindowResultCall<R, std::decay_t<Body>> call{window, body, neutral};
  RunGuarded<At>(call);
  return call.result;
}

template <InitAt At = InitAt::Guard, typename Body>
inline void GuardedWindowCall(REALwindow window, Body&& body) {
  WindowCall<std::decay_t<Body>> call{window, body};
  RunGuarded<At>(call);
}

// The application-wide form: body() answers the result and no window is looked up.
template <typename R, typename Body>
inline R GuardedResult(R neutral, Body&& body) {
  R result = neutral;
  CocoaGuarded([&] { result = body(); });
  return result;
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
