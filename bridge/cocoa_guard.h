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

// Runs body(context) inside an exception frame and bridges what is raised to it.
void CocoaGuardFrame(void (*body)(void*), void* context);

template <typename Body>
inline void CocoaGuardedWithoutInit(Body&& body) {
  using B = std::remove_reference_t<Body>;
  CocoaGuardFrame([](void* context) { (*static_cast<B*>(context))(); },
                  const_cast<void*>(static_cast<const void*>(&body)));
}

template <typename Body>
inline void CocoaGuarded(Body&& body) {
  CocoaInit();
  CocoaGuardedWithoutInit(body);
}
