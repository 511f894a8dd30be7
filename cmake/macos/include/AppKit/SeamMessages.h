// Written by scripts/generate.py from the rows of platform/seam_messages.h: the
// Mac declaration of every message the seam sends to the classes of AppKit.h
// that it does not declare by hand, as the row's signature fixes it. Do not
// edit; run the script.
#pragma once

// clang-format off

MACOS_CATEGORY(NSWindow)
- (NSRect)frame;
- (void)setFrame:(NSRect)argument1 display:(BOOL)argument2;
- (void)setFrame:(NSRect)argument1 display:(BOOL)argument2 animate:(BOOL)argument3;
- (NSRect)contentRectForFrameRect:(NSRect)value;
- (NSRect)frameRectForContentRect:(NSRect)value;
- (NSScreen*)screen;
- (CGFloat)backingScaleFactor;
- (BOOL)isZoomed;
- (void)zoom:(id)value;
- (BOOL)isMiniaturized;
- (void)miniaturize:(id)value;
- (void)deminiaturize:(id)value;
- (NSUInteger)styleMask;
- (void)setStyleMask:(NSUInteger)value;
- (BOOL)isDocumentEdited;
- (void)setDocumentEdited:(BOOL)value;
- (void)setRepresentedFilename:(NSString*)value;
- (NSString*)representedFilename;
- (BOOL)ignoresMouseEvents;
- (void)setIgnoresMouseEvents:(BOOL)value;
- (BOOL)showsToolbarButton;
- (void)setShowsToolbarButton:(BOOL)value;
- (BOOL)hasShadow;
- (void)setHasShadow:(BOOL)value;
- (BOOL)canBecomeVisibleWithoutLogin;
- (void)setCanBecomeVisibleWithoutLogin:(BOOL)value;
- (NSToolbar*)toolbar;
- (CGFloat)alphaValue;
- (void)setAlphaValue:(CGFloat)value;
- (void)setOpaque:(BOOL)value;
@end

MACOS_CATEGORY(NSToolbar)
- (BOOL)isVisible;
- (void)setVisible:(BOOL)value;
@end

MACOS_CATEGORY(NSScreen)
- (NSRect)visibleFrame;
@end

MACOS_CATEGORY(NSApplication)
- (NSMenu*)mainMenu;
@end

MACOS_CATEGORY(NSMenu)
- (CGFloat)menuBarHeight;
@end

