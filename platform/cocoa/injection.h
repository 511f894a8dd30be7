// The Cocoa backend's watched objects (platform/cocoa/injection.mm): message logs
// and injected exceptions for the objects the control side makes or hands out.
#pragma once

#import <Foundation/Foundation.h>

namespace cocoa {

// From now on the object's seam messages are logged and may be made to raise
// (class objects are not watched).
void Watch(id object);
// No injections armed, every log empty.
void ResetInjection();

}  // namespace cocoa
