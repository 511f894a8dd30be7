// Written by scripts/generate.py from the rows of platform/seam_messages.h: the
// Mac declaration of every message the seam sends to the classes of Foundation.h
// that it does not declare by hand, as the row's signature fixes it. Do not
// edit; run the script.
#pragma once

// clang-format off

MACOS_CATEGORY(NSObject)
- (BOOL)respondsToSelector:(SEL)value;
- (id)retain;
- (id)autorelease;
@end

MACOS_CATEGORY(NSException)
- (NSString*)name;
- (NSString*)reason;
@end

MACOS_CATEGORY(NSURL)
+ (NSURL*)fileURLWithPath:(NSString*)value;
@end

