// The platform operations the system uses: the one seam between the system's code
// and AppKit, Foundation, Core Foundation, the File Manager and the Objective-C
// exception runtime.
//
// The system includes this header and nothing else of the platform. On this
// machine the stand-in library (platform/standin) implements it; a Cocoa build
// implements the same declarations with real messages.
//
// Objective-C semantics hold at the seam:
//  - a message to no object (nil, a null NSObjectRef) does nothing and answers
//    0, NO, nil or 0.0;
//  - Booleans are AppKit's BOOL, a signed char;
//  - geometry is single precision (CGFloat is float on 32-bit Intel);
//  - NSUInteger is 32 bits wide.
//
// Core Foundation and File Manager calls keep their platform names and
// signatures, so that a real build can take them straight from the frameworks
// (define PLATFORM_SYSTEM_CORE_FOUNDATION to include the system's headers).
//
// Three lists hold the seam, one row each, and everything here is declared from
// them: the messages (platform/seam_messages.h), the operations that send no
// message (platform/seam_operations.h) and the types the messages carry
// (platform/seam_types.def).
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

extern "C" {

// ---- Objective-C objects --------------------------------------------------

// Each kind of object has a reference type of its own, so that an object of one
// kind does not pass where another is expected; PlatformAsObject widens any of
// them to the plain object reference. Null is nil for each.
typedef struct PlatformObject* NSObjectRef;  // any object, `id`
typedef struct PlatformWindow* NSWindowRef;
typedef struct PlatformScreen* NSScreenRef;
typedef struct PlatformToolbar* NSToolbarRef;
typedef struct PlatformMenu* NSMenuRef;
typedef struct PlatformApplication* NSApplicationRef;
typedef struct PlatformException* NSExceptionRef;
typedef struct PlatformString* NSStringRef;  // toll-free the same object as a CFStringRef
typedef struct PlatformURL* NSURLRef;        // toll-free the same object as a CFURLRef
typedef struct PlatformClass* NSClassRef;    // a class object; it answers messages too
typedef const struct PlatformSelectorRecord* SELRef;

// The scalar types of the seam: PlatformBOOL (BOOL), PlatformUInteger
// (NSUInteger), ..., from their rows.
#define PLATFORM_SEAM_SCALAR(type, c, mac, injection, format) typedef c type;
#include "platform/seam_types.def"

struct PlatformRect {  // NSRect: origin is the lower-left corner
  float x;
  float y;
  float width;
  float height;
};

}  // extern "C"

// ---- Core Foundation and the File Manager ---------------------------------

#if defined(PLATFORM_SYSTEM_CORE_FOUNDATION)
#include <CoreFoundation/CoreFoundation.h>
#include <CoreServices/CoreServices.h>
#else
extern "C" {

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef struct __CFString* CFMutableStringRef;
typedef const struct __CFURL* CFURLRef;
typedef int32_t CFIndex;  // long on 32-bit Intel
typedef uint16_t UniChar;
typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int16_t OSErr;
typedef UInt32 FSCatalogInfoBitmap;

struct CFRange {
  CFIndex location;
  CFIndex length;
};

#define kCFAllocatorDefault ((CFAllocatorRef) nullptr)

typedef CFIndex CFStringNormalizationForm;
enum {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3
};
typedef CFIndex CFURLPathStyle;
enum { kCFURLPOSIXPathStyle = 0 };

enum : FSCatalogInfoBitmap { kFSCatInfoNone = 0x00000000, kFSCatInfoNodeID = 0x00000010 };
enum : UInt32 { fsRtDirID = 2 };
enum : OSErr { noErr = 0, nsvErr = -35, fnfErr = -43, paramErr = -50 };

// An opaque reference to an existing file-system object.
struct FSRef {
  UInt8 hidden[80];
};

// A name of up to 255 UTF-16 code units.
struct HFSUniStr255 {
  UInt16 length;
  UniChar unicode[255];
};

// The older file specification: volume, parent directory id and a Pascal name.
#pragma pack(push, 2)
struct FSSpec {
  SInt16 vRefNum;
  int32_t parID;
  unsigned char name[64];
};
#pragma pack(pop)

// The catalogue record; the system reads only nodeID.
struct FSCatalogInfo {
  UInt16 nodeFlags;
  SInt16 volume;
  UInt32 parentDirID;
  UInt32 nodeID;
  UInt8 reserved[132];
};

}  // extern "C"
#endif

// ---- The seam's types -------------------------------------------------------

// How a message log shows a value of a seam type (platform/seam_types.def): the
// byte of a Boolean as a signed decimal; an integer in decimal; a float as the
// shortest text that reads back as it; a rectangle as (x,y,width,height); an
// object as its description, or nil; a selector as its name.
enum class PlatformLogFormat { kBoolean, kMask, kFloat, kRect, kObject, kSelector };

// The row of a seam type in platform/seam_types.def: whether it has one, and
// whether a message may take it as an argument; its Mac declaration.
template <typename T>
struct PlatformSeamTypeRow {
  static constexpr bool kListed = false;
  static constexpr bool kArgument = false;
};
#define PLATFORM_SEAM_RESULT_TYPE(type, mac_, injection) \
  template <>                                            \
  struct PlatformSeamTypeRow<type> {                     \
    static constexpr bool kListed = true;                \
    static constexpr bool kArgument = false;             \
    static constexpr const char* name = #type;           \
    static constexpr const char* mac = mac_;             \
  };
#define PLATFORM_SEAM_TYPE(type, mac_, injection, format_)                  \
  template <>                                                               \
  struct PlatformSeamTypeRow<type> {                                        \
    static constexpr bool kListed = true;                                   \
    static constexpr bool kArgument = true;                                 \
    static constexpr const char* name = #type;                              \
    static constexpr const char* mac = mac_;                                \
    static constexpr PlatformLogFormat format = PlatformLogFormat::format_; \
  };
#include "platform/seam_types.def"

// ---- The operations that send no message -----------------------------------

// Every one declared from its row in platform/seam_operations.h (its comment and
// signature there). A row of kSystem is the system's own declaration when
// PLATFORM_SYSTEM_CORE_FOUNDATION takes Core Foundation from the system.
#include "platform/seam_operations.h"

// A function type written as it is, so that a row's signature declares its
// operation.
template <typename Signature>
using PlatformFunction = Signature;

#define PLATFORM_ENDING_kReturns
#define PLATFORM_ENDING_kNoReturn [[noreturn]]
#define PLATFORM_DECLARE_kBackend(operation, ending, signature) \
  PLATFORM_ENDING_##ending PlatformFunction<signature> operation;
#if defined(PLATFORM_SYSTEM_CORE_FOUNDATION)
#define PLATFORM_DECLARE_kSystem(operation, ending, signature)
#else
#define PLATFORM_DECLARE_kSystem(operation, ending, signature) \
  PLATFORM_DECLARE_kBackend(operation, ending, signature)
#endif
#define PLATFORM_DECLARE_OPERATION(operation, provider, ending, signature) \
  PLATFORM_DECLARE_##provider(operation, ending, signature)
extern "C" {
PLATFORM_SEAM_OPERATIONS(PLATFORM_DECLARE_OPERATION)
}  // extern "C"
#undef PLATFORM_DECLARE_OPERATION
#undef PLATFORM_DECLARE_kSystem
#undef PLATFORM_DECLARE_kBackend
#undef PLATFORM_ENDING_kNoReturn
#undef PLATFORM_ENDING_kReturns

// ---- The messages ----------------------------------------------------------

// Every operation that sends a message, declared from its row in
// platform/seam_messages.h (selector, receiver and signature there).
#include "platform/seam_messages.h"

// Each type a message answers or takes has its row in platform/seam_types.def.
template <typename Signature>
struct PlatformSeamTypesOf;
template <typename R, typename... A>
struct PlatformSeamTypesOf<R(A...)> {
  static_assert(PlatformSeamTypeRow<R>::kListed,
                "a message answers a type that has no row in platform/seam_types.def, the "
                "list of the seam's types (PLATFORM_SEAM_RESULT_TYPE or PLATFORM_SEAM_TYPE)");
  static_assert((PlatformSeamTypeRow<A>::kArgument && ...),
                "a message takes an argument of a type that has no PLATFORM_SEAM_TYPE row in "
                "platform/seam_types.def, the list of the seam's types");
  static constexpr bool kListed = true;
};
#define PLATFORM_CHECK_MESSAGE_TYPES(operation, selector, cls, kind, signature) \
  static_assert(PlatformSeamTypesOf<signature>::kListed);
PLATFORM_SEAM_MESSAGES(PLATFORM_CHECK_MESSAGE_TYPES)
#undef PLATFORM_CHECK_MESSAGE_TYPES

#define PLATFORM_DECLARE_MESSAGE(operation, selector, cls, kind, signature) \
  PlatformFunction<signature> operation;
extern "C" {
PLATFORM_SEAM_MESSAGES(PLATFORM_DECLARE_MESSAGE)
}  // extern "C"
#undef PLATFORM_DECLARE_MESSAGE

// The row of a message's operation: PlatformMessageOf<NSWindow_frame>::selector is
// "frame". An operation that sends no message has no row and does not compile here.
template <auto Operation>
struct PlatformMessageOf {
  static_assert(sizeof(decltype(Operation)) == 0,
                "this operation has no row in platform/seam_messages.h, where every "
                "message the seam sends is one row");
};
#define PLATFORM_MESSAGE_OF(operation, selector_, cls, kind, signature)          \
  template <>                                                                    \
  struct PlatformMessageOf<&operation> {                                         \
    static constexpr const char* selector = selector_;                           \
    static constexpr const char* receiverClass = #cls;                           \
    static constexpr PlatformReceiverKind receiver = PlatformReceiverKind::kind; \
    using Signature = signature;                                                 \
  };
PLATFORM_SEAM_MESSAGES(PLATFORM_MESSAGE_OF)
#undef PLATFORM_MESSAGE_OF

// The selector of a message's operation, from its row.
template <auto Operation>
inline constexpr const char* kSelectorOf = PlatformMessageOf<Operation>::selector;

// ---- The one widening, and the reference kinds -----------------------------

template <typename Ref>
struct IsPlatformObjectRef
    : std::bool_constant<std::is_same_v<Ref, NSObjectRef> || std::is_same_v<Ref, NSWindowRef> ||
                         std::is_same_v<Ref, NSScreenRef> || std::is_same_v<Ref, NSToolbarRef> ||
                         std::is_same_v<Ref, NSMenuRef> || std::is_same_v<Ref, NSApplicationRef> ||
                         std::is_same_v<Ref, NSExceptionRef> || std::is_same_v<Ref, NSStringRef> ||
                         std::is_same_v<Ref, NSURLRef> || std::is_same_v<Ref, NSClassRef>> {};

// Any kind of object as the plain object reference, for messages that every
// object answers (respondsToSelector:, retain, release, autorelease).
template <typename Ref>
inline NSObjectRef PlatformAsObject(Ref ref) {
  static_assert(IsPlatformObjectRef<Ref>::value, "not a reference to a platform object");
  return reinterpret_cast<NSObjectRef>(ref);
}

// The object a frame caught, once PlatformExceptionMatch has found it to be an
// NSException (or an instance of a subclass).
inline NSExceptionRef PlatformMatchedException(NSObjectRef matched) {
  return reinterpret_cast<NSExceptionRef>(matched);
}

// One kind of reference does not convert to another; only the widening does.
static_assert(!std::is_convertible_v<NSToolbarRef, NSWindowRef>);
static_assert(!std::is_convertible_v<NSWindowRef, NSToolbarRef>);
static_assert(!std::is_convertible_v<NSStringRef, NSURLRef>);
static_assert(!std::is_convertible_v<NSScreenRef, NSWindowRef>);
static_assert(!std::is_convertible_v<NSObjectRef, NSWindowRef>);

// A toolbar passed where a window is expected does not compile.
template <typename Ref, typename = void>
struct AcceptedAsWindow : std::false_type {};
template <typename Ref>
struct AcceptedAsWindow<Ref, std::void_t<decltype(NSWindow_frame(std::declval<Ref>()))>>
    : std::true_type {};
static_assert(AcceptedAsWindow<NSWindowRef>::value);
static_assert(!AcceptedAsWindow<NSToolbarRef>::value);
static_assert(!AcceptedAsWindow<NSObjectRef>::value);

// ---- Toll-free bridging ---------------------------------------------------

// An NSString is the same object as a CFString, an NSURL the same as a CFURL.
inline CFStringRef PlatformCFString(NSStringRef string) {
  return reinterpret_cast<CFStringRef>(string);
}
inline NSStringRef PlatformNSString(CFStringRef string) {
  return reinterpret_cast<NSStringRef>(const_cast<void*>(static_cast<const void*>(string)));
}
inline CFURLRef PlatformCFURL(NSURLRef url) { return reinterpret_cast<CFURLRef>(url); }
inline NSURLRef PlatformNSURL(CFURLRef url) {
  return reinterpret_cast<NSURLRef>(const_cast<void*>(static_cast<const void*>(url)));
}

static_assert(sizeof(PlatformRect) == 16);
static_assert(sizeof(FSRef) == 80);
static_assert(sizeof(HFSUniStr255) == 512);
static_assert(sizeof(FSSpec) == 70);
