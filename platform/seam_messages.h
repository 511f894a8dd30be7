// Every message the seam (platform/platform.h) sends, one row each: the seam
// operation that sends it, its selector, the class of its receiver, whether the
// receiver is an instance of that class or the class object, and the operation's
// signature. The backends' registries follow these rows:
//  - the stand-in's classes answer respondsToSelector: for the instance messages of
//    their rows (platform/standin, SeamSelectors);
//  - the Cocoa backend's injection table (platform/cocoa/injection.mm) and the Mac
//    declarations (cmake/macos/include) are checked against them by
//    tests/test_seam_registries.cpp;
//  - test_standin.cpp sends each instance message to nil.
// A new seam operation that sends a message is one row here; the signature is
// checked against its declaration below, at compile time.
#pragma once

#include <type_traits>

#include "platform/platform.h"

// An instance of the class, the class object, or the class object receiving a
// class method that the companion plugin part adds at run time (not declared by
// the platform's headers).
enum class PlatformReceiverKind { kInstance, kClass, kAddedClassMethod };

// X(operation, selector, receiver class, receiver kind, signature)
#define PLATFORM_SEAM_MESSAGES(X)                                                                  \
  X(NSObject_respondsToSelector, "respondsToSelector:", NSObject, kInstance,                       \
    PlatformBOOL(NSObjectRef, SELRef))                                                             \
  X(NSObject_retain, "retain", NSObject, kInstance, NSObjectRef(NSObjectRef))                      \
  X(NSObject_release, "release", NSObject, kInstance, void(NSObjectRef))                           \
  X(NSObject_autorelease, "autorelease", NSObject, kInstance, NSObjectRef(NSObjectRef))            \
  X(NSException_class, "class", NSException, kClass, NSClassRef(void))                             \
  X(NSException_name, "name", NSException, kInstance, NSStringRef(NSExceptionRef))                 \
  X(NSException_reason, "reason", NSException, kInstance, NSStringRef(NSExceptionRef))             \
  X(NSException_userInfo, "userInfo", NSException, kInstance, NSObjectRef(NSExceptionRef))         \
  X(NSException_GetInstancesDictionaryQVR, "GetInstancesDictionaryQVR", NSException,               \
    kAddedClassMethod, NSObjectRef(void))                                                          \
  X(NSException_PrepareNSExceptionQVR, "PrepareNSExceptionQVR", NSException, kAddedClassMethod,    \
    void(void))                                                                                    \
  X(NSException_NewNSExceptionQVR, "NewNSExceptionQVR:", NSException, kAddedClassMethod,           \
    void*(NSExceptionRef))                                                                         \
  X(NSURL_fileURLWithPath, "fileURLWithPath:", NSURL, kClass, NSURLRef(NSStringRef))               \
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
  X(NSWindow_setRepresentedFilename, "setRepresentedFilename:", NSWindow, kInstance,               \
    void(NSWindowRef, NSStringRef))                                                                \
  X(NSWindow_representedFilename, "representedFilename", NSWindow, kInstance,                      \
    NSStringRef(NSWindowRef))                                                                      \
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
  X(NSWindow_toolbar, "toolbar", NSWindow, kInstance, NSToolbarRef(NSWindowRef))                   \
  X(NSToolbar_isVisible, "isVisible", NSToolbar, kInstance, PlatformBOOL(NSToolbarRef))            \
  X(NSToolbar_setVisible, "setVisible:", NSToolbar, kInstance, void(NSToolbarRef, PlatformBOOL))   \
  X(NSWindow_alphaValue, "alphaValue", NSWindow, kInstance, float(NSWindowRef))                    \
  X(NSWindow_setAlphaValue, "setAlphaValue:", NSWindow, kInstance, void(NSWindowRef, float))       \
  X(NSWindow_setOpaque, "setOpaque:", NSWindow, kInstance, void(NSWindowRef, PlatformBOOL))        \
  X(NSScreen_visibleFrame, "visibleFrame", NSScreen, kInstance, PlatformRect(NSScreenRef))         \
  X(NSApplication_mainMenu, "mainMenu", NSApplication, kInstance, NSMenuRef(NSApplicationRef))     \
  X(NSMenu_menuBarHeight, "menuBarHeight", NSMenu, kInstance, float(NSMenuRef))

struct PlatformSeamMessage {
  const char* operation;
  const char* selector;
  const char* receiverClass;
  PlatformReceiverKind receiver;
};

#define PLATFORM_SEAM_MESSAGE_ROW(operation, selector, cls, kind, signature) \
  {#operation, selector, #cls, PlatformReceiverKind::kind},
inline constexpr PlatformSeamMessage kPlatformSeamMessages[] = {
    PLATFORM_SEAM_MESSAGES(PLATFORM_SEAM_MESSAGE_ROW)};
#undef PLATFORM_SEAM_MESSAGE_ROW

// Each row's signature is its operation's declaration.
#define PLATFORM_SEAM_MESSAGE_SIGNATURE(operation, selector, cls, kind, signature) \
  static_assert(std::is_same_v<decltype(operation), signature>,                    \
                #operation " is declared with another signature than its row's");
PLATFORM_SEAM_MESSAGES(PLATFORM_SEAM_MESSAGE_SIGNATURE)
#undef PLATFORM_SEAM_MESSAGE_SIGNATURE
