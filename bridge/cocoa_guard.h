// The call guard: AppKit exceptions raised while the system serves a host call
// become host exceptions; any other raised object is thrown on unchanged.
//
//   int32_t result = 0;                       // the neutral result
//   CocoaGuarded([&] {                        // CocoaInit, then the frame
//     ...AppKit messages...
//     result = answer;                        // written last, after the messages
//   });
//   return result;
#pragma once

#include <type_traits>

#include "platform/platform.h"

extern "C" {

// Connects once to the companion plugin part (see cocoa_guard.cpp).
void CocoaInit(void);
// Logs an NSException and raises it in the host through the companion part.
void RaiseNSExceptionQVR(NSExceptionRef exception);

}  // extern "C"

// What CocoaInit has had so far: the companion part's answer to
// GetInstancesDictionaryQVR (only its nil test is ever read), whether
// PrepareNSExceptionQVR has been sent, and whether both steps are behind it, so
// that CocoaInit has nothing left to do ever again (set once, never cleared).
// Declared hidden, as they are defined, so that an inlined read is one load.
namespace cocoa_init {
extern NSObjectRef instances __attribute__((visibility("hidden")));
extern bool exceptionsInitialized __attribute__((visibility("hidden")));
extern bool ready __attribute__((visibility("hidden")));
}  // namespace cocoa_init

// CocoaInit where the guarded paths run it: once both of its steps have
// succeeded, one test of a global and no call.
inline void CocoaInitInline() {
  if (!cocoa_init::ready) CocoaInit();
}

// What the guard's frame caught: an NSException is bridged to the host, any other
// object (nil too) thrown on unchanged.
void CocoaGuardCaught(NSObjectRef raised);

// Runs body(context) inside an exception frame and bridges what is raised to it.
inline void CocoaGuardFrame(void (*body)(void*), void* context) {
  NSObjectRef raised;
  if (PlatformExceptionTry(body, context, &raised)) CocoaGuardCaught(raised);
}

template <typename Body>
inline void CocoaGuardedWithoutInit(Body&& body) {
  using B = std::remove_reference_t<Body>;
  CocoaGuardFrame([](void* context) { (*static_cast<B*>(context))(); },
                  const_cast<void*>(static_cast<const void*>(&body)));
}

template <typename Body>
inline void CocoaGuarded(Body&& body) {
  CocoaInitInline();
  CocoaGuardedWithoutInit(body);
}
