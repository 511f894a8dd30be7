// A forwarded message handed to the forwarding of the object's own class, with
// the object shown as an instance of that class while it runs: the runtime's
// unrecognised-selector exception then names the class, not the watching
// subclass of platform/cocoa/injection.mm. Plain Objective-C for @finally.
#import <Foundation/Foundation.h>
#include <objc/runtime.h>

void CocoaForwardAsClass(id object, Class cls, IMP forward, SEL selector, id invocation) {
  Class watching = object_getClass(object);
  void (*call)(id, SEL, id) = (void (*)(id, SEL, id))(void (*)(void))forward;
  object_setClass(object, cls);
  @try {
    call(object, selector, invocation);
  } @finally {
    object_setClass(object, watching);
  }
}
