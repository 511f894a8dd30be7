// The count of the objects the seam holds: the control side's liveObjectCount on
// this backend.
//
// Real objects are made and kept by AppKit and Foundation on their own behalf
// (caches, the window's views and graphics state, timers, run-loop objects), so a
// count of every live object would move with AppKit's own work. What is counted
// here instead is the references the seam itself takes and gives back, at the
// sends its own object files make (the lookup of platform/cocoa/injection.mm):
//
//   +1  alloc, copy or mutableCopy that answers an object, retain;
//   -1  release, and autorelease (the reference is the pool's from then on).
//
// An object the seam makes for its caller (a Core Foundation Create or Copy
// function), or for itself (the log's text), is thus one up until the caller or
// the seam releases or autoreleases it; a release the seam drops leaves the count
// one up for good, as a live object does on the stand-in. Nothing AppKit does on
// its own is a send of the seam, so its caches stay out; so do the objects the
// control side makes and releases with messages of its own, and the thread's
// autorelease pools (the alloc of an NSAutoreleasePool is not counted: the pool
// is the thread's, and it goes by drain).
//
// A send that an injection makes raise takes or gives nothing: the count follows
// the method only once it has returned. An init that fails after a counted alloc
// (it answers nil and frees the object itself) would leave the count one up; the
// seam's inits fail only for a string of bytes that is no UTF-8.
#include <objc/message.h>
#include <objc/runtime.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/cocoa/injection.h"

namespace {

std::atomic<int32_t> gHeld{0};

template <typename F>
F Call(IMP imp) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)(void)>(imp));
}
template <typename F>
IMP AsImp(F function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)(void)>(function));
}

bool IsPoolClass(id receiver) {
  static Class pool = objc_getClass("NSAutoreleasePool");
  if (!class_isMetaClass(object_getClass(receiver))) return false;
  for (Class c = (Class)receiver; c != Nil; c = class_getSuperclass(c)) {
    if (c == pool) return true;
  }
  return false;
}

// Each calls the method the runtime finds for the send, then counts.
id Made(id self, SEL selector) {
  id made = Call<id (*)(id, SEL)>(objc_msg_lookup(self, selector))(self, selector);
  if (made != nil && !IsPoolClass(self)) ++gHeld;
  return made;
}

id Retained(id self, SEL selector) {
  id retained = Call<id (*)(id, SEL)>(objc_msg_lookup(self, selector))(self, selector);
  ++gHeld;
  return retained;
}

void Released(id self, SEL selector) {
  Call<void (*)(id, SEL)>(objc_msg_lookup(self, selector))(self, selector);
  --gHeld;
}

id Autoreleased(id self, SEL selector) {
  id pooled = Call<id (*)(id, SEL)>(objc_msg_lookup(self, selector))(self, selector);
  --gHeld;
  return pooled;
}

struct Counted {
  const char* selector;
  IMP method;
};

const Counted kCounted[] = {
    {"alloc", AsImp(Made)},      {"copy", AsImp(Made)},        {"mutableCopy", AsImp(Made)},
    {"retain", AsImp(Retained)}, {"release", AsImp(Released)}, {"autorelease", AsImp(Autoreleased)},
};

}  // namespace

namespace cocoa {

IMP CountingMethod(id receiver, SEL selector, IMP method) {
  if (receiver == nil) return method;
  const char* name = sel_getName(selector);
  for (const Counted& counted : kCounted) {
    if (std::strcmp(name, counted.selector) == 0) return counted.method;
  }
  return method;
}

int32_t HeldObjectCount() { return gHeld.load(); }

}  // namespace cocoa
