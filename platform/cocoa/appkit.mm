// AppKit at the seam: the real NSWindow, NSScreen, NSToolbar, NSApp and NSMenu.
//
// The GNU runtime does not zero results of messages to nil that come back in
// floating-point registers or in memory, so every message answering a float or
// a rectangle tests its receiver first; the others rely on nil messaging.
#import <AppKit/AppKit.h>

#include "platform/cocoa/cocoa_internal.h"

#include "platform/cocoa/appkit_messages.h"

using namespace cocoa;

namespace {

NSWindow* Window(NSWindowRef ref) { return (NSWindow*)Obj(ref); }
// Booleans cross the seam as the byte they are, both ways: what the plugin was
// given reaches AppKit, and what AppKit answers reaches the plugin.
BOOL AsBOOL(PlatformBOOL value) { return (BOOL)value; }
PlatformBOOL AsPlatformBOOL(BOOL value) { return (PlatformBOOL)value; }

}  // namespace

extern "C" {

PlatformRect NSWindow_frame(NSWindowRef window) {
  if (window == nullptr) return PlatformRect{0, 0, 0, 0};
  return Rect([Window(window) frame]);
}

void NSWindow_setFrame_display(NSWindowRef window, PlatformRect frame, PlatformBOOL display) {
  [Window(window) setFrame:NSRectFrom(frame) display:AsBOOL(display)];
}

void NSWindow_setFrame_display_animate(NSWindowRef window, PlatformRect frame, PlatformBOOL display,
                                       PlatformBOOL animate) {
  [Window(window) setFrame:NSRectFrom(frame) display:AsBOOL(display) animate:AsBOOL(animate)];
}

PlatformRect NSWindow_contentRectForFrameRect(NSWindowRef window, PlatformRect frame) {
  if (window == nullptr) return PlatformRect{0, 0, 0, 0};
  return Rect([Window(window) contentRectForFrameRect:NSRectFrom(frame)]);
}

PlatformRect NSWindow_frameRectForContentRect(NSWindowRef window, PlatformRect content) {
  if (window == nullptr) return PlatformRect{0, 0, 0, 0};
  return Rect([Window(window) frameRectForContentRect:NSRectFrom(content)]);
}

NSScreenRef NSWindow_screen(NSWindowRef window) { return Ref([Window(window) screen]); }

float NSWindow_backingScaleFactor(NSWindowRef window) {
  if (window == nullptr) return 0.0f;
  return (float)[Window(window) backingScaleFactor];
}

PlatformBOOL NSWindow_isZoomed(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) isZoomed]);
}
void NSWindow_zoom(NSWindowRef window, NSObjectRef sender) { [Window(window) zoom:Obj(sender)]; }

PlatformBOOL NSWindow_isMiniaturized(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) isMiniaturized]);
}
void NSWindow_miniaturize(NSWindowRef window, NSObjectRef sender) {
  [Window(window) miniaturize:Obj(sender)];
}
void NSWindow_deminiaturize(NSWindowRef window, NSObjectRef sender) {
  [Window(window) deminiaturize:Obj(sender)];
}

PlatformUInteger NSWindow_styleMask(NSWindowRef window) {
  return (PlatformUInteger)[Window(window) styleMask];
}
void NSWindow_setStyleMask(NSWindowRef window, PlatformUInteger mask) {
  [Window(window) setStyleMask:mask];
}

PlatformBOOL NSWindow_isDocumentEdited(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) isDocumentEdited]);
}
void NSWindow_setDocumentEdited(NSWindowRef window, PlatformBOOL edited) {
  [Window(window) setDocumentEdited:AsBOOL(edited)];
}

void NSWindow_setRepresentedFilename(NSWindowRef window, NSStringRef path) {
  [Window(window) setRepresentedFilename:(NSString*)Obj(path)];
}
NSStringRef NSWindow_representedFilename(NSWindowRef window) {
  return Ref([Window(window) representedFilename]);
}

PlatformBOOL NSWindow_ignoresMouseEvents(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) ignoresMouseEvents]);
}
void NSWindow_setIgnoresMouseEvents(NSWindowRef window, PlatformBOOL value) {
  [Window(window) setIgnoresMouseEvents:AsBOOL(value)];
}
PlatformBOOL NSWindow_showsToolbarButton(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) showsToolbarButton]);
}
void NSWindow_setShowsToolbarButton(NSWindowRef window, PlatformBOOL value) {
  [Window(window) setShowsToolbarButton:AsBOOL(value)];
}
PlatformBOOL NSWindow_hasShadow(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) hasShadow]);
}
void NSWindow_setHasShadow(NSWindowRef window, PlatformBOOL value) {
  [Window(window) setHasShadow:AsBOOL(value)];
}
PlatformBOOL NSWindow_canBecomeVisibleWithoutLogin(NSWindowRef window) {
  return AsPlatformBOOL([Window(window) canBecomeVisibleWithoutLogin]);
}
void NSWindow_setCanBecomeVisibleWithoutLogin(NSWindowRef window, PlatformBOOL value) {
  [Window(window) setCanBecomeVisibleWithoutLogin:AsBOOL(value)];
}

NSToolbarRef NSWindow_toolbar(NSWindowRef window) { return Ref([Window(window) toolbar]); }
PlatformBOOL NSToolbar_isVisible(NSToolbarRef toolbar) {
  return AsPlatformBOOL([(NSToolbar*)Obj(toolbar) isVisible]);
}
void NSToolbar_setVisible(NSToolbarRef toolbar, PlatformBOOL visible) {
  [(NSToolbar*)Obj(toolbar) setVisible:AsBOOL(visible)];
}

float NSWindow_alphaValue(NSWindowRef window) {
  if (window == nullptr) return 0.0f;
  return (float)[Window(window) alphaValue];
}
void NSWindow_setAlphaValue(NSWindowRef window, float alpha) {
  [Window(window) setAlphaValue:alpha];
}
void NSWindow_setOpaque(NSWindowRef window, PlatformBOOL opaque) {
  [Window(window) setOpaque:AsBOOL(opaque)];
}

PlatformRect NSScreen_visibleFrame(NSScreenRef screen) {
  if (screen == nullptr) return PlatformRect{0, 0, 0, 0};
  return Rect([(NSScreen*)Obj(screen) visibleFrame]);
}

NSApplicationRef NSApp_shared(void) { return Ref(NSApp); }

NSMenuRef NSApplication_mainMenu(NSApplicationRef app) {
  return Ref([(NSApplication*)Obj(app) mainMenu]);
}

float NSMenu_menuBarHeight(NSMenuRef menu) {
  if (menu == nullptr) return 0.0f;
  return (float)[(NSMenu*)Obj(menu) menuBarHeight];
}

}  // extern "C"
