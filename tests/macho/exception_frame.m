// The exception frame's functions without @try/@catch: the body runs unguarded,
// so the frame imports none of the runtime's frame functions (its catch test is
// the runtime's, as it should be).
#import <Foundation/Foundation.h>
#include <objc/objc-exception.h>

signed char PlatformExceptionTry(void (*body)(void* context), void* context, id* raised) {
  if (raised) *raised = nil;
  body(context);
  return NO;
}

signed char PlatformExceptionMatch(id cls, id object) {
  if (cls == nil || object == nil) return 0;
  return objc_exception_match((Class)cls, object) ? 1 : 0;
}

__attribute__((noreturn)) void PlatformExceptionThrow(id object) {
  objc_exception_throw(object);
  __builtin_unreachable();
}
