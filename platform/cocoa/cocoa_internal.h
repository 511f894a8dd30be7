// Declarations shared between the Cocoa backend's own Objective-C++ files only.
#pragma once

#import <Foundation/Foundation.h>

#include <string>
#include <type_traits>

#include "platform/platform.h"

namespace cocoa {

// The seam's opaque references are the objects themselves: Obj takes any kind of
// reference as the object, Ref gives the object as whichever kind of reference the
// seam's signature asks for (the backend's side of the boundary).
template <typename R>
inline id Obj(R ref) {
  static_assert(IsPlatformObjectRef<R>::value, "not a reference to a platform object");
  return (id)ref;
}

struct AnyRef {
  id object;
  template <typename R, typename = std::enable_if_t<IsPlatformObjectRef<R>::value>>
  operator R() const {
    return (R)object;
  }
};
inline AnyRef Ref(id object) { return AnyRef{object}; }
inline PlatformRect Rect(NSRect r) {
  return PlatformRect{(float)r.origin.x, (float)r.origin.y, (float)r.size.width,
                      (float)r.size.height};
}
inline NSRect NSRectFrom(PlatformRect r) { return NSMakeRect(r.x, r.y, r.width, r.height); }

// UTF-8 text of a string ("" for nil).
std::string Utf8(NSString* string);

// The application object and the process-wide autorelease pool, made on first use.
void EnsureApplication();
void EnsurePool();
void DrainPool();

// The system log as the process wrote it through PlatformLog.
void RecordLog(const std::string& entry);
void ClearLog();

// Each part's share of platform_control::reset().
void ResetAppKit();
void ResetRuntime();

}  // namespace cocoa
