// The exception frame of the seam, on the runtime's own @try/@catch. Plain
// Objective-C: GCC's Objective-C++ cannot take an object @catch reliably.
//
// A C++ exception passes through these frames and takes each down on its way. On
// the 32-bit Mac, whose runtime keeps a thread's frames in a list on _setjmp, only
// a landing pad takes the frame off that list, and the landing pad is there only
// when this file is compiled with -fexceptions (the CMakeLists' Apple branch does
// so). GNUstep's frames unwind with the C++ exception.
#import <Foundation/Foundation.h>
#include <objc/objc-exception.h>
#include <stddef.h>

signed char PlatformExceptionTry(void (*body)(void* context), void* context, id* raised) {
  if (raised != NULL) *raised = nil;
  @try {
    body(context);
  } @catch (id object) {  // nil too
    if (raised != NULL) *raised = object;
    return YES;
  }
  return NO;
}

// The catch test of the platform's runtime: objc_exception_match, class first. The
// GNUstep runtimes have no such function; there the class is asked instead.
signed char PlatformExceptionMatch(id cls, id object) {
  if (cls == nil || object == nil) return 0;
#if defined(GNUSTEP)
  return [object isKindOfClass:(Class)cls] ? 1 : 0;
#else
  return objc_exception_match((Class)cls, object) ? 1 : 0;
#endif
}

__attribute__((noreturn)) void PlatformExceptionThrow(id object) {
  objc_exception_throw(object);  // what @throw compiles to
  __builtin_unreachable();       // the Mac's runtime header does not say noreturn
}
