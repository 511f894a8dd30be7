// Every message the seam sends, one row each: the seam operation that sends it, its
// selector, the class of its receiver, whether the receiver is an instance of that
// class or the class object, and the operation's signature. What is made from the
// rows:
//  - the operations' declarations (platform/platform.h), and PlatformMessageOf<op>,
//    the row of an operation (its selector, for one);
//  - the stand-in's message logs (each operation logs its row's selector) and its
//    classes' answers to respondsToSelector: (platform/standin, seamSelectors);
//  - the Cocoa backend's injection table (platform/cocoa/injection.mm): the
//    override of each message to a watched object, of the row's signature;
//  - the messages-to-nil cases (tests/test_standin.cpp) and the fuzz dictionary's
//    selectors (fuzz/fuzz_script.dict, written by scripts/generate.py).
// The Mac declarations (cmake/macos/include) are checked against the rows by
// tests/test_seam_registries.cpp, and against GNUstep's classes by
// cmake/macos/check.m.
//
// A new message is one row here and its behaviour in each backend. The list is
// plain macros: the types it names are platform/platform.h's, which includes this
// file.
#pragma once

// An instance of the class, the class object, or the class object receiving a
// class method that the companion plugin part adds at run time (not declared by
// the platform's headers).
enum class PlatformReceiverKind { kInstance, kClass, kAddedClassMethod };

// X(operation, selector, receiver class, receiver kind, signature)
#define PLATFORM_SEAM_MESSAGES(X)                                                                  \
  /* Foundation. respondsToSelector:, sent to an instance or to a class object. */                 \
  X(NSObject_respondsToSelector, "respondsToSelector:", NSObject, kInstance,                       \
    PlatformBOOL(NSObjectRef, SELRef))                                                             \
  /* retain and release: one more, one less owned reference; nil answers nil and does nothing. */  \
  X(NSObject_retain, "retain", NSObject, kInstance, NSObjectRef(NSObjectRef))                      \
  X(NSObject_release, "release", NSObject, kInstance, void(NSObjectRef))                           \
  /* autorelease: hands the object to the current autorelease pool; nil answers nil. A raise       \
   * inside autorelease means the object was not handed over: the sender still owns its reference  \
   * and must give it back on that road too. */                                                    \
  X(NSObject_autorelease, "autorelease", NSObject, kInstance, NSObjectRef(NSObjectRef))            \
  /* The NSException class object, and an exception's name, reason and user info. */               \
  X(NSException_class, "class", NSException, kClass, NSClassRef(void))                             \
  X(NSException_name, "name", NSException, kInstance, NSStringRef(NSExceptionRef))                 \
  X(NSException_reason, "reason", NSException, kInstance, NSStringRef(NSExceptionRef))             \
  X(NSException_userInfo, "userInfo", NSException, kInstance, NSObjectRef(NSExceptionRef))         \
  /* Class methods that the companion plugin part adds to NSException. Sent to a class that does   \
   * not answer them, they raise the platform's unrecognised-selector exception, as a real runtime \
   * does. NewNSExceptionQVR: answers a host object or null. */                                    \
  X(NSException_GetInstancesDictionaryQVR, "GetInstancesDictionaryQVR", NSException,               \
    kAddedClassMethod, NSObjectRef(void))                                                          \
  X(NSException_PrepareNSExceptionQVR, "PrepareNSExceptionQVR", NSException, kAddedClassMethod,    \
    void(void))                                                                                    \
  X(NSException_NewNSExceptionQVR, "NewNSExceptionQVR:", NSException, kAddedClassMethod,           \
    void*(NSExceptionRef))                                                                         \
  /* [NSURL fileURLWithPath:], autoreleased; nil for a nil path. */                                \
  X(NSURL_fileURLWithPath, "fileURLWithPath:", NSURL, kClass, NSURLRef(NSStringRef))               \
  /* AppKit: the window's frame and its screen. */                                                 \
  X(NSWindow_frame, "frame", NSWindow, kInstance, PlatformRect(NSWindowRef))                       \
  X(NSWindow_setFrame_display, "setFrame:display:", NSWindow, kInstance,                           \
    void(NSWindowRef, PlatformRect, PlatformBOOL))                                                 \
  X(NSWindow_setFrame_display_animate, "setFrame:display:animate:", NSWindow, kInstance,           \
    void(NSWindowRef, PlatformRect, PlatformBOOL, PlatformBOOL))                                   \
  X(NSWindow_contentRectForFrameRect, "contentRectForFrameRect:", NSWindow, kInstance,             \
    PlatformRect(NSWindowRef, PlatformRect))                                                       \
  X(NSWindow_frameRectForContentRect, "frameRectForContentRect:", NSWindow, kInstance,             \
    PlatformRect(NSWindowRef, PlatformRect))                                                       \
  X(NSWindow_screen, "screen", NSWindow, kInstance, NSScreenRef(NSWindowRef))                      \
  X(NSWindow_backingScaleFactor, "backingScaleFactor", NSWindow, kInstance, float(NSWindowRef))    \
  /* Zoom, miniaturise, style mask and the document-modified mark. */                              \
  X(NSWindow_isZoomed, "isZoomed", NSWindow, kInstance, PlatformBOOL(NSWindowRef))                 \
  X(NSWindow_zoom, "zoom:", NSWindow, kInstance, void(NSWindowRef, NSObjectRef))                   \
  X(NSWindow_isMiniaturized, "isMiniaturized", NSWindow, kInstance, PlatformBOOL(NSWindowRef))     \
  X(NSWindow_miniaturize, "miniaturize:", NSWindow, kInstance, void(NSWindowRef, NSObjectRef))     \
  X(NSWindow_deminiaturize, "deminiaturize:", NSWindow, kInstance, void(NSWindowRef, NSObjectRef)) \
  X(NSWindow_styleMask, "styleMask", NSWindow, kInstance, PlatformUInteger(NSWindowRef))           \
  X(NSWindow_setStyleMask, "setStyleMask:", NSWindow, kInstance,                                   \
    void(NSWindowRef, PlatformUInteger))                                                           \
  X(NSWindow_isDocumentEdited, "isDocumentEdited", NSWindow, kInstance, PlatformBOOL(NSWindowRef)) \
  X(NSWindow_setDocumentEdited, "setDocumentEdited:", NSWindow, kInstance,                         \
    void(NSWindowRef, PlatformBOOL))                                                               \
  /* The represented file. */                                                                      \
  X(NSWindow_setRepresentedFilename, "setRepresentedFilename:", NSWindow, kInstance,               \
    void(NSWindowRef, NSStringRef))                                                                \
  X(NSWindow_representedFilename, "representedFilename", NSWindow, kInstance,                      \
    NSStringRef(NSWindowRef))                                                                      \
  /* The settings that back Boolean properties. */                                                 \
  X(NSWindow_ignoresMouseEvents, "ignoresMouseEvents", NSWindow, kInstance,                        \
    PlatformBOOL(NSWindowRef))                                                                     \
  X(NSWindow_setIgnoresMouseEvents, "setIgnoresMouseEvents:", NSWindow, kInstance,                 \
    void(NSWindowRef, PlatformBOOL))                                                               \
  X(NSWindow_showsToolbarButton, "showsToolbarButton", NSWindow, kInstance,                        \
    PlatformBOOL(NSWindowRef))                                                                     \
  X(NSWindow_setShowsToolbarButton, "setShowsToolbarButton:", NSWindow, kInstance,                 \
    void(NSWindowRef, PlatformBOOL))                                                               \
  X(NSWindow_hasShadow, "hasShadow", NSWindow, kInstance, PlatformBOOL(NSWindowRef))               \
  X(NSWindow_setHasShadow, "setHasShadow:", NSWindow, kInstance, void(NSWindowRef, PlatformBOOL))  \
  X(NSWindow_canBecomeVisibleWithoutLogin, "canBecomeVisibleWithoutLogin", NSWindow, kInstance,    \
    PlatformBOOL(NSWindowRef))                                                                     \
  X(NSWindow_setCanBecomeVisibleWithoutLogin, "setCanBecomeVisibleWithoutLogin:", NSWindow,        \
    kInstance, void(NSWindowRef, PlatformBOOL))                                                    \
  /* The toolbar. */                                                                               \
  X(NSWindow_toolbar, "toolbar", NSWindow, kInstance, NSToolbarRef(NSWindowRef))                   \
  X(NSToolbar_isVisible, "isVisible", NSToolbar, kInstance, PlatformBOOL(NSToolbarRef))            \
  X(NSToolbar_setVisible, "setVisible:", NSToolbar, kInstance, void(NSToolbarRef, PlatformBOOL))   \
  /* Transparency. */                                                                              \
  X(NSWindow_alphaValue, "alphaValue", NSWindow, kInstance, float(NSWindowRef))                    \
  X(NSWindow_setAlphaValue, "setAlphaValue:", NSWindow, kInstance, void(NSWindowRef, float))       \
  X(NSWindow_setOpaque, "setOpaque:", NSWindow, kInstance, void(NSWindowRef, PlatformBOOL))        \
  /* The screen, and the main menu of NSApp (NSApp_shared). */                                     \
  X(NSScreen_visibleFrame, "visibleFrame", NSScreen, kInstance, PlatformRect(NSScreenRef))         \
  X(NSApplication_mainMenu, "mainMenu", NSApplication, kInstance, NSMenuRef(NSApplicationRef))     \
  X(NSMenu_menuBarHeight, "menuBarHeight", NSMenu, kInstance, float(NSMenuRef))

struct PlatformSeamMessage {
  const char* operation;
  const char* selector;
  const char* receiverClass;
  PlatformReceiverKind receiver;
};

// Whether a raise may name the message's selector (hostsim's `raise SELECTOR on`,
// and so the fuzz dictionary's selectors): every message the seam sends but the
// exception's own, which the bridge sends to the exception it has caught.
constexpr bool PlatformRaiseMayName(const PlatformSeamMessage& message) {
  const char* cls = message.receiverClass;
  const char* exception = "NSException";
  while (*cls != '\0' && *cls == *exception) ++cls, ++exception;
  const bool toException = *cls == '\0' && *exception == '\0';
  return !toException || message.receiver == PlatformReceiverKind::kAddedClassMethod;
}

#define PLATFORM_SEAM_MESSAGE_ROW(operation, selector, cls, kind, signature) \
  {#operation, selector, #cls, PlatformReceiverKind::kind},
inline constexpr PlatformSeamMessage kPlatformSeamMessages[] = {
    PLATFORM_SEAM_MESSAGES(PLATFORM_SEAM_MESSAGE_ROW)};
#undef PLATFORM_SEAM_MESSAGE_ROW
