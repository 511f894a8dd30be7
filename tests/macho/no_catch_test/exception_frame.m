// The exception frame with its @try and landing pad, whose catch test asks the
// class instead of the runtime: it imports no objc_exception_match, so the Mac's
// catch clauses and the frame's would disagree on what matches.
#import <Foundation/Foundation.h>
#include <objc/objc-exception.h>
#include <stddef.h>

signed char PlatformExceptionTry(void (*body)(void* context), void* context, id* raised) {
  if (raised != NULL) *raised = nil;
  @try {
    body(context);
  } @catch (id object) {
    if (raised != NULL) *raised = object;
    return YES;
  }
  return NO;
}

signed char PlatformExceptionMatch(id cls, id object) {
  if (cls == nil || object == nil) return 0;
  return [object isKindOfClass:(Class)cls] ? 1 : 0;
}

__attribute__((noreturn)) void PlatformExceptionThrow(id object) {
  objc_exception_throw(object);
  __builtin_unreachable();
}
