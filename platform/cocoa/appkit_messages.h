// Messages that AppKit documents for NSWindow and that this AppKit may lack. A
// window that does not answer one raises the runtime's unrecognised-selector
// exception when sent it, which is what the call guard is there for. The Mac's
// AppKit declares them itself.
#pragma once

#import <AppKit/NSWindow.h>

#if !defined(__APPLE__)
@interface NSWindow (DocumentedMessages)
- (void)setStyleMask:(NSUInteger)styleMask;
- (BOOL)canBecomeVisibleWithoutLogin;
- (void)setCanBecomeVisibleWithoutLogin:(BOOL)flag;
@end
#endif
