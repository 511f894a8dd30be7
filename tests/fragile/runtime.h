// A frame-list exception runtime as the 32-bit Intel Mac's Objective-C runtime (the
// fragile ABI) has it, for running the Cocoa backend's exception frame
// (platform/cocoa/exception_frame.m) here: @try compiles to a frame on the stack
// that objc_exception_try_enter puts on the thread's list, with _setjmp on its jump
// buffer; objc_exception_throw takes the innermost frame off the list and jumps
// to it; objc_exception_extract answers what was raised to a frame;
// objc_exception_try_exit takes a frame off when its body has finished, or when a
// C++ exception leaves it through the landing pad. Nothing is unwound by a raise.
//
// Objects and classes are plain records: an object begins with its class, a class
// with its metaclass, then its superclass.
#pragma once

#include "platform/platform.h"

namespace fragile {

struct ClassRecord {
  const ClassRecord* isa;  // the metaclass; a class is an object too
  const ClassRecord* superclass;
  const char* name;
};

struct ObjectRecord {
  const ClassRecord* isa;
};

// NSException, a subclass of it, and a class outside its tree, with instances.
extern const ClassRecord kNSException;
extern const ClassRecord kSubclassedException;
extern const ClassRecord kForeign;
NSObjectRef object(ObjectRecord* record);
NSClassRef classObject(const ClassRecord& cls);

// The frames on this thread's list.
int frameDepth();
// objc_exception_try_exit calls whose frame was not the innermost one.
int misorderedExits();
// Called with an object raised when no frame is on the thread's list, where the
// real runtime terminates the process. The handler must not return.
typedef void (*UncaughtHandler)(NSObjectRef object);
void setUncaughtHandler(UncaughtHandler handler);

}  // namespace fragile
