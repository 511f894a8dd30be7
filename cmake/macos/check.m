// Checks the Mac declarations in cmake/macos/include against GNUstep's real
// AppKit and Foundation, those written by hand and those scripts/generate.py
// writes from the seam's rows (SeamMessages.h) alike. Compiled with -Werror beside GNUstep's
// headers: each function is declared there a second time, so a conflicting type does not compile.
// Each class is declared there as a protocol of its methods; run, this program answers 0 only when
// every such method exists in the real class with the same argument and result types.
#import <AppKit/AppKit.h>
#include <objc/runtime.h>
#include <stdio.h>
#include <string.h>

#define MACOS_DECLARATIONS_CHECK 1
#include "include/AppKit/AppKit.h"

// A method's type encoding without the frame offsets and type qualifiers, which
// say nothing of the types themselves.
static void Plain(const char* types, char* out, size_t size) {
  size_t n = 0;
  for (; *types != '\0' && n + 1 < size; ++types) {
    if ((*types >= '0' && *types <= '9') || strchr("rnNoORV", *types) != NULL) continue;
    out[n++] = *types;
  }
  out[n] = '\0';
}

// The messages that AppKit documents for NSWindow and that GNUstep lacks
// (platform/cocoa/appkit_messages.h declares them there): absent, not a fault.
static const char* const kLackedByGNUstep[] = {"setStyleMask:", "canBecomeVisibleWithoutLogin",
                                               "setCanBecomeVisibleWithoutLogin:"};

static BOOL LackedByGNUstep(SEL sel) {
  for (size_t i = 0; i < sizeof kLackedByGNUstep / sizeof kLackedByGNUstep[0]; ++i) {
    if (strcmp(sel_getName(sel), kLackedByGNUstep[i]) == 0) return YES;
  }
  return NO;
}

static int CheckList(Class cls, Protocol* declared, BOOL instance) {
  unsigned count = 0;
  int faults = 0;
  struct objc_method_description* methods =
      protocol_copyMethodDescriptionList(declared, YES, instance, &count);
  for (unsigned i = 0; i < count; ++i) {
    SEL sel = methods[i].name;
    Method real = instance ? class_getInstanceMethod(cls, sel) : class_getClassMethod(cls, sel);
    const char* kind = instance ? "-" : "+";
    if (real == NULL && cls == [NSWindow class] && LackedByGNUstep(sel)) continue;
    if (real == NULL) {
      printf("declarations: %s[%s %s] is not in GNUstep\n", kind, class_getName(cls),
             sel_getName(sel));
      ++faults;
      continue;
    }
    char mine[256], theirs[256];
    Plain(methods[i].types, mine, sizeof mine);
    Plain(method_getTypeEncoding(real), theirs, sizeof theirs);
    if (strcmp(mine, theirs) != 0) {
      printf("declarations: %s[%s %s] is %s here, %s in GNUstep\n", kind, class_getName(cls),
             sel_getName(sel), mine, theirs);
      ++faults;
    }
  }
  free(methods);
  return faults;
}

static int Check(Class cls, Protocol* declared) {
  return CheckList(cls, declared, YES) + CheckList(cls, declared, NO);
}

int main(void) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  int faults = Check([NSObject class], @protocol(NSObjectDeclared)) +
               Check([NSString class], @protocol(NSStringDeclared)) +
               Check([NSDictionary class], @protocol(NSDictionaryDeclared)) +
               Check([NSException class], @protocol(NSExceptionDeclared)) +
               Check([NSURL class], @protocol(NSURLDeclared)) +
               Check([NSResponder class], @protocol(NSResponderDeclared)) +
               Check([NSScreen class], @protocol(NSScreenDeclared)) +
               Check([NSToolbar class], @protocol(NSToolbarDeclared)) +
               Check([NSMenu class], @protocol(NSMenuDeclared)) +
               Check([NSApplication class], @protocol(NSApplicationDeclared)) +
               Check([NSWindow class], @protocol(NSWindowDeclared)) +
               // The seam's messages (SeamMessages.h, written by scripts/generate.py).
               Check([NSObject class], @protocol(NSObjectSeamMessages)) +
               Check([NSException class], @protocol(NSExceptionSeamMessages)) +
               Check([NSURL class], @protocol(NSURLSeamMessages)) +
               Check([NSScreen class], @protocol(NSScreenSeamMessages)) +
               Check([NSToolbar class], @protocol(NSToolbarSeamMessages)) +
               Check([NSMenu class], @protocol(NSMenuSeamMessages)) +
               Check([NSApplication class], @protocol(NSApplicationSeamMessages)) +
               Check([NSWindow class], @protocol(NSWindowSeamMessages));
  printf("declarations: %s\n", faults == 0 ? "every method agrees with GNUstep" : "FAILED");
  [pool drain];
  return faults == 0 ? 0 : 1;
}
