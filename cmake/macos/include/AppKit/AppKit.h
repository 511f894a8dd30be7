// The part of AppKit that the Cocoa backend uses, declared from its public
// interface for 32-bit Intel macOS (see Foundation/Foundation.h).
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

        MACOS_CLASS(NSScreen, NSObject) -
    (NSRect)visibleFrame;
@end

        MACOS_CLASS(NSToolbar, NSObject) -
    (BOOL)isVisible;
- (void)setVisible:(BOOL)shown;
@end

        MACOS_CLASS(NSMenu, NSObject) -
    (CGFloat)menuBarHeight;
@end

        MACOS_CLASS(NSApplication, NSResponder) -
    (NSMenu*)mainMenu;
@end

        MACOS_CLASS(NSWindow, NSResponder) -
    (NSRect)frame;
- (void)setFrame:(NSRect)frameRect display:(BOOL)flag;
- (void)setFrame:(NSRect)frameRect display:(BOOL)displayFlag animate:(BOOL)animateFlag;
- (NSRect)contentRectForFrameRect:(NSRect)frameRect;
- (NSRect)frameRectForContentRect:(NSRect)contentRect;
- (NSScreen*)screen;
- (CGFloat)backingScaleFactor;
- (BOOL)isZoomed;
- (void)zoom:(id)sender;
- (BOOL)isMiniaturized;
- (void)miniaturize:(id)sender;
- (void)deminiaturize:(id)sender;
- (NSUInteger)styleMask;
- (void)setStyleMask:(NSUInteger)styleMask;
- (BOOL)isDocumentEdited;
- (void)setDocumentEdited:(BOOL)flag;
- (void)setRepresentedFilename:(NSString*)aString;
- (NSString*)representedFilename;
- (BOOL)ignoresMouseEvents;
- (void)setIgnoresMouseEvents:(BOOL)flag;
- (BOOL)showsToolbarButton;
- (void)setShowsToolbarButton:(BOOL)show;
- (BOOL)hasShadow;
- (void)setHasShadow:(BOOL)hasShadow;
- (BOOL)canBecomeVisibleWithoutLogin;
- (void)setCanBecomeVisibleWithoutLogin:(BOOL)flag;
- (NSToolbar*)toolbar;
- (CGFloat)alphaValue;
- (void)setAlphaValue:(CGFloat)windowAlpha;
- (void)setOpaque:(BOOL)isOpaque;
@end
#if defined(__cplusplus)
    extern "C" {
#endif
  extern NSApplication* NSApp;
#if defined(__cplusplus)
}
#endif
