// The Cocoa backend's watched objects (platform/cocoa/injection.mm): message logs
// and injected exceptions for the objects the control side makes or hands out.
#pragma once

#import <Foundation/Foundation.h>

#include <cstdint>

namespace cocoa {

// From now on the object's seam messages are logged and may be made to raise
// (class objects are not watched).
void Watch(id object);
// No injections armed, every log empty.
void ResetInjection();

// The method a send of the seam calls: method itself, or one that calls it and
// counts the reference the send takes or gives back (platform/cocoa/seam_count.mm).
IMP CountingMethod(id receiver, SEL selector, IMP method);
// The references the seam holds: what liveObjectCount() answers on this backend.
int32_t HeldObjectCount();

}  // namespace cocoa
