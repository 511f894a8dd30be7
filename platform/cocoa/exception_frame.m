// The exception frame of the seam, on the runtime's own @try/@catch. Plain
// Objective-C: GCC's Objective-C++ cannot take an object @catch reliably. A C++
// exception passes through these frames untouched.
#import <Foundation/Foundation.h>
#include <objc/objc-exception.h>

id PlatformExceptionTry(void (*body)(void* context), void* context) {
  @try {
    body(context);
  } @catch (id raised) {
    return raised;
  }
  return nil;
}

signed char PlatformExceptionMatch(id cls, id object) {
  if (cls == nil || object == nil) return 0;
  return [object isKindOfClass:(Class)cls] ? 1 : 0;
}

__attribute__((noreturn)) void PlatformExceptionThrow(id object) {
  objc_exception_throw(object);  // what @throw compiles to
  __builtin_unreachable();       // the Mac's runtime header does not say noreturn
}
