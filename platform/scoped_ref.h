// One owned reference to a platform object, given back when it goes out of scope.
//
//   ScopedCFTypeRef<CFURLRef> url(CFURLCreateFromFSRef(...));   // Create: assumed
//   ScopedCFTypeRef<CFStringRef> name(string, OwnershipPolicy::kRetain);
//   CopySomething(name.InitializeInto());                       // an out-parameter
//   return url.release();                                       // handed on, +1
//
// The traits say how a kind of object is retained and released: Core Foundation
// objects with CFRetain / CFRelease, Objective-C objects with the retain and
// release messages of the seam.
//
// On the target an Objective-C exception longjmps past C++ destructors: inside a
// guarded body a holder is never alive across a message that may raise. Give the
// reference up (release()) or let the holder's scope end before such a message.
#pragma once

#include <cassert>

#include "platform/platform.h"

namespace platform {

enum class OwnershipPolicy {
  kAssume,  // the reference is already owned (from a Create or Copy function)
  kRetain,  // the reference is borrowed: the holder retains it
};

template <typename T>
struct CFTypeRefTraits {
  static T InvalidValue() { return nullptr; }
  static T Retain(T object) {
    CFRetain(object);
    return object;
  }
  static void Release(T object) { CFRelease(object); }
};

template <typename T>
struct NSObjectRefTraits {
  static T InvalidValue() { return nullptr; }
  static T Retain(T object) {
    NSObject_retain(PlatformAsObject(object));
    return object;
  }
  static void Release(T object) { NSObject_release(PlatformAsObject(object)); }
};

template <typename T, typename Traits>
class ScopedTypeRef {
 public:
  using element_type = T;

  explicit ScopedTypeRef(T object = Traits::InvalidValue(),
                         OwnershipPolicy policy = OwnershipPolicy::kAssume)
      : object_(object) {
    if (object_ != Traits::InvalidValue() && policy == OwnershipPolicy::kRetain) {
      object_ = Traits::Retain(object_);
    }
  }
  ScopedTypeRef(ScopedTypeRef&& other) noexcept : object_(other.release()) {}
  ScopedTypeRef& operator=(ScopedTypeRef&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ScopedTypeRef(const ScopedTypeRef&) = delete;
  ScopedTypeRef& operator=(const ScopedTypeRef&) = delete;
  ~ScopedTypeRef() {
    if (object_ != Traits::InvalidValue()) Traits::Release(object_);
  }

  T get() const { return object_; }
  explicit operator bool() const { return object_ != Traits::InvalidValue(); }

  // Where a Create or Copy function writes its owned result. The holder must be
  // empty, so that nothing it held is lost.
  T* InitializeInto() {
    assert(object_ == Traits::InvalidValue());
    return &object_;
  }

  // Holds object in place of the reference held, which is released.
  void reset(T object = Traits::InvalidValue(), OwnershipPolicy policy = OwnershipPolicy::kAssume) {
    if (object != Traits::InvalidValue() && policy == OwnershipPolicy::kRetain) {
      object = Traits::Retain(object);
    }
    T old = object_;
    object_ = object;
    if (old != Traits::InvalidValue()) Traits::Release(old);
  }

  // Gives up the reference without releasing it: the caller owns it now.
  [[nodiscard]] T release() {
    T object = object_;
    object_ = Traits::InvalidValue();
    return object;
  }

 private:
  T object_;
};

template <typename T>
using ScopedCFTypeRef = ScopedTypeRef<T, CFTypeRefTraits<T>>;
template <typename T>
using ScopedNSObject = ScopedTypeRef<T, NSObjectRefTraits<T>>;

}  // namespace platform
