// The part of AppKit that the Cocoa backend uses, declared from its public
// interface for 32-bit Intel macOS (see Foundation/Foundation.h): the classes
// here, the seam's messages to them in SeamMessages.h.
#pragma once

#if defined(MACOS_DECLARATIONS_CHECK)
#include "../Foundation/Foundation.h"
#else
#include <Foundation/Foundation.h>
#endif

#if !defined(MACOS_DECLARATIONS_CHECK)
@class NSMenu, NSScreen, NSToolbar;
#endif

MACOS_CLASS(NSResponder, NSObject)
@end

MACOS_CLASS(NSScreen, NSObject)
@end

MACOS_CLASS(NSToolbar, NSObject)
@end

MACOS_CLASS(NSMenu, NSObject)
@end

MACOS_CLASS(NSApplication, NSResponder)
@end

MACOS_CLASS(NSWindow, NSResponder)
@end
// The messages the seam sends to these classes, as their rows' signatures fix
// them (written by scripts/generate.py).
#include "SeamMessages.h"

#if defined(__cplusplus)
    extern "C" {
#endif
  extern NSApplication* NSApp;
#if defined(__cplusplus)
}
#endif
