// Every operation of the seam that sends no message, one row each, beside the rows
// of the messages (platform/seam_messages.h): platform/platform.h declares each
// from its row, and scripts/cocoa-seam-symbols.sh checks (through
// tools/rows_json) that the Cocoa backend defines each row of kBackend.
//
// X(operation, provider, ending, signature)
//   provider  kBackend: each backend defines it; kSystem: Core Foundation and the
//             File Manager, which a Mac build takes from the system (with
//             PLATFORM_SYSTEM_CORE_FOUNDATION the system's headers declare them)
//   ending    kReturns, or kNoReturn for an operation that never returns
//
// The list is plain macros: the types it names are platform/platform.h's, which
// includes this file.
#pragma once

#define PLATFORM_SEAM_OPERATIONS(X)                                                               \
  /* Selectors are registered by name; the same name gives the same selector. */                  \
  X(PlatformSelector, kBackend, kReturns, SELRef(const char* name))                               \
  /* Foundation. NSLog: one entry in the system log. The format is printf-like with %@ for an     \
   * object (its description; nil prints as "(null)"). Each %@ argument is sent description,      \
   * which may raise: then no entry is written and nothing the log made is left behind. */        \
  X(PlatformLog, kBackend, kReturns, void(const char* format, ...))                               \
  /* The constant empty string @"". */                                                            \
  X(NSString_empty, kBackend, kReturns, NSStringRef(void))                                        \
  /* The exception runtime. Runs body(context) inside an exception frame of the current thread.   \
   * Answers YES when an object was raised to that frame and NO when the body finished. When      \
   * `raised` is not null it receives what was raised, which may be nil itself (nil when the body \
   * finished): a raised nil is told apart from a finished body by the answer alone. A            \
   * language-level (C++) exception passing through the frame leaves the frame and unwinds on. */ \
  X(PlatformExceptionTry, kBackend, kReturns,                                                     \
    PlatformBOOL(void (*body)(void* context), void* context, NSObjectRef* raised))                \
  /* Whether the object is an instance of the class or of one of its subclasses.                  \
   * (PlatformMatchedException is the raised object as an NSException once it has matched the     \
   * NSException class.) */                                                                       \
  X(PlatformExceptionMatch, kBackend, kReturns, PlatformBOOL(NSClassRef cls, NSObjectRef object)) \
  /* Raises the object to the next outer frame of the current thread. */                          \
  X(PlatformExceptionThrow, kBackend, kNoReturn, void(NSObjectRef object))                        \
  /* AppKit. NSApp, the shared application object. */                                             \
  X(NSApp_shared, kBackend, kReturns, NSApplicationRef(void))                                     \
  /* Core Foundation. */                                                                          \
  X(CFRetain, kSystem, kReturns, CFTypeRef(CFTypeRef object))                                     \
  X(CFRelease, kSystem, kReturns, void(CFTypeRef object))                                         \
  X(CFStringCreateWithCharacters, kSystem, kReturns,                                              \
    CFStringRef(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars))                    \
  X(CFStringCreateMutableCopy, kSystem, kReturns,                                                 \
    CFMutableStringRef(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef string))              \
  X(CFStringNormalize, kSystem, kReturns,                                                         \
    void(CFMutableStringRef string, CFStringNormalizationForm form))                              \
  X(CFStringGetLength, kSystem, kReturns, CFIndex(CFStringRef string))                            \
  X(CFStringGetCharacters, kSystem, kReturns,                                                     \
    void(CFStringRef string, CFRange range, UniChar * buffer))                                    \
  X(CFURLCreateFromFSRef, kSystem, kReturns, CFURLRef(CFAllocatorRef alloc, const FSRef* ref))    \
  X(CFURLGetFSRef, kSystem, kReturns, Boolean(CFURLRef url, FSRef* ref))                          \
  X(CFURLCreateCopyAppendingPathComponent, kSystem, kReturns,                                     \
    CFURLRef(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent, Boolean isDirectory)) \
  X(CFURLCreateCopyDeletingLastPathComponent, kSystem, kReturns,                                  \
    CFURLRef(CFAllocatorRef alloc, CFURLRef url))                                                 \
  X(CFURLCopyLastPathComponent, kSystem, kReturns, CFStringRef(CFURLRef url))                     \
  X(CFURLCopyFileSystemPath, kSystem, kReturns,                                                   \
    CFStringRef(CFURLRef url, CFURLPathStyle pathStyle))                                          \
  /* The File Manager. */                                                                         \
  X(FSGetCatalogInfo, kSystem, kReturns,                                                          \
    OSErr(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,            \
          HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef))

// Who provides an operation, and whether it returns.
enum class PlatformProvider { kBackend, kSystem };
enum class PlatformEnding { kReturns, kNoReturn };

struct PlatformSeamOperation {
  const char* operation;
  PlatformProvider provider;
  PlatformEnding ending;
  const char* signature;
};

#define PLATFORM_SEAM_OPERATION_ROW(operation, provider, ending, signature) \
  {#operation, PlatformProvider::provider, PlatformEnding::ending, #signature},
inline constexpr PlatformSeamOperation kPlatformSeamOperations[] = {
    PLATFORM_SEAM_OPERATIONS(PLATFORM_SEAM_OPERATION_ROW)};
#undef PLATFORM_SEAM_OPERATION_ROW
