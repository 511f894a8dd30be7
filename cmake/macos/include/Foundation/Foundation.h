// The part of Foundation that the Cocoa backend uses, declared from its public
// interface for 32-bit Intel macOS, for the Mach-O check (scripts/macho-check.sh).
// A Mac build uses the system's own headers.
//
// The GNUstep build compiles these declarations beside GNUstep's own headers
// (cmake/macos/check.m, with MACOS_DECLARATIONS_CHECK): each class below, and
// each category of SeamMessages.h, then becomes a protocol of the same methods,
// which that check compares with the methods of the real class, and each
// function is declared a second time beside GNUstep's declaration of it.
#pragma once

#if defined(MACOS_DECLARATIONS_CHECK)
#define MACOS_CLASS(name, super) \
  @protocol name                 \
  ##Declared
#define MACOS_CLASS_ROOT(name) \
  @protocol name               \
  ##Declared
#define MACOS_CATEGORY(name) \
  @protocol name             \
  ##SeamMessages
#else
#include <stdarg.h>

#include <objc/message.h>
#include <objc/objc.h>
#include <objc/runtime.h>

#define MACOS_CLASS(name, super) @interface name : super
#define MACOS_CLASS_ROOT(name) \
  @interface name {            \
    Class isa;                 \
  }
#define MACOS_CATEGORY(name) @interface name (SeamMessages)

typedef float CGFloat;  // 32-bit Intel
typedef int NSInteger;
typedef unsigned int NSUInteger;

typedef struct _NSPoint {
  CGFloat x;
  CGFloat y;
} NSPoint;
typedef struct _NSSize {
  CGFloat width;
  CGFloat height;
} NSSize;
typedef struct _NSRect {
  NSPoint origin;
  NSSize size;
} NSRect;

static inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
  NSRect r;
  r.origin.x = x;
  r.origin.y = y;
  r.size.width = w;
  r.size.height = h;
  return r;
}

typedef NSUInteger NSStringEncoding;
enum { NSUTF8StringEncoding = 4 };

@class NSString, NSDictionary;
#endif

MACOS_CLASS_ROOT(NSObject)
+ (id)alloc;
+ (Class)class;
- (oneway void)release;
- (BOOL)isKindOfClass:(Class)aClass;
@end

        MACOS_CLASS(NSString, NSObject) +
    (id)stringWithUTF8String : (const char*)nullTerminatedCString;
- (id)initWithBytes:(const void*)bytes length:(NSUInteger)len encoding:(NSStringEncoding)encoding;
- (id)initWithFormat:(NSString*)format arguments:(va_list)argList;
- (const char*)UTF8String;
@end

        MACOS_CLASS(NSDictionary, NSObject) @end

    MACOS_CLASS(NSException, NSObject) -
    (NSDictionary*)userInfo;
@end

MACOS_CLASS(NSURL, NSObject)
@end
// The messages the seam sends to these classes, as their rows' signatures fix
// them (written by scripts/generate.py). A declaration written above, by hand,
// is the platform's where it says more than the row's signature: release is
// oneway, an exception's userInfo a dictionary.
#include "SeamMessages.h"

#if defined(__cplusplus)
    extern "C" {
#endif
  void NSLog(NSString * format, ...);
#if defined(__cplusplus)
}
#endif
