// The test-control side of a platform backend: make windows, screens and strings,
// inject exceptions into the next (or Nth) send of a selector, read each object's
// message log and the system log, count live objects, drain the autorelease pool.
// Every backend implements it (the stand-in in platform/standin, the Cocoa backend
// in platform/cocoa); the tests, the benchmarks and the host simulator use it, the
// system never does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

// Style masks of the windows tests make, as AppKit numbers their bits: none, titled
// alone (the one bit a backend reads itself: a titled window has a title bar,
// kTitleBarHeight), and the standard mask of a titled window that can be closed,
// miniaturised and resized. The bits the system reads and sets are written in its
// S rows (plugin/window_entries.def) and nowhere else.
enum : uint32_t {
  kPlatformStyleMaskBorderless = 0,
  kPlatformStyleMaskTitled = 1u << 0,
  kPlatformStyleMaskStandard = 0x000F,
};

namespace platform_control {

// Puts the stand-in back to its state at load: no windows, no screens, no main
// menu, no injected exceptions, empty system log, empty autorelease pool, volume
// roots without a parent. Class methods added at run time are removed.
void reset();

// ---- Windows, screens, the application ----

struct ScreenConfig {
  PlatformRect frame{0, 0, 1440, 900};
  PlatformRect visibleFrame{0, 0, 1440, 878};
};
NSScreenRef makeScreen(const ScreenConfig& config);

enum class ToolbarState { None, Shown, Hidden };

struct WindowConfig {
  PlatformRect frame{100, 100, 400, 300};
  PlatformUInteger styleMask = kPlatformStyleMaskStandard;
  NSScreenRef screen = nullptr;                    // none: the window lies on no screen
  std::optional<float> backingScaleFactor = 1.0f;  // nullopt: does not answer backingScaleFactor
  ToolbarState toolbar = ToolbarState::None;
  bool zoomed = false;
  bool miniaturized = false;
};
// A titled window's title bar height, which separates its frame from its content rect.
constexpr float kTitleBarHeight = 22.0f;

NSWindowRef makeWindow(const WindowConfig& config);
void destroyWindow(NSWindowRef window);

struct WindowState {
  PlatformRect frame;
  PlatformUInteger styleMask;
  bool hasScreen;
  bool answersBackingScaleFactor;
  float backingScaleFactor;
  bool zoomed;
  bool miniaturized;
  bool documentEdited;
  bool hasShadow;
  bool ignoresMouseEvents;
  bool showsToolbarButton;
  bool canBecomeVisibleWithoutLogin;
  ToolbarState toolbar;
  float alphaValue;
  bool opaque;
  std::string representedFilename;  // UTF-8
};
WindowState windowState(NSWindowRef window);
// The whole state on one line, for people ("frame=(100,100,400,300) mask=0xF ...").
std::string describeWindow(NSWindowRef window);

// The main menu of NSApp: present with a menu bar height, or absent.
void setMainMenu(std::optional<float> menuBarHeight);

// ---- Message logs ----

// One recorded send. Every backend numbers the sends it records, over all
// receivers, from one counter that only grows: of two messages in any logs, the
// one with the smaller sequence number was sent first.
struct Message {
  std::string selector;
  std::string arguments;  // e.g. "0xF" for setStyleMask:, "(0,40,600,400) 1 0" for
                          // setFrame:display:animate:
  uint64_t sequence = 0;
};
std::vector<Message> messageLog(NSObjectRef object);
void clearMessageLog(NSObjectRef object);
// The sequence number of the last send recorded, to any receiver (0 before the
// first): the messages sent after a moment are those numbered above it.
uint64_t lastMessageSequence();
// Selectors only, in order, for quick assertions.
std::vector<std::string> selectorsSent(NSObjectRef object);

// The functions here that take any object take every kind of reference, widened.
template <typename Ref>
using IfNarrowRef =
    std::enable_if_t<IsPlatformObjectRef<Ref>::value && !std::is_same_v<Ref, NSObjectRef>>;
template <typename Ref, typename = IfNarrowRef<Ref>>
std::vector<Message> messageLog(Ref object) {
  return messageLog(PlatformAsObject(object));
}
template <typename Ref, typename = IfNarrowRef<Ref>>
void clearMessageLog(Ref object) {
  clearMessageLog(PlatformAsObject(object));
}
template <typename Ref, typename = IfNarrowRef<Ref>>
std::vector<std::string> selectorsSent(Ref object) {
  return selectorsSent(PlatformAsObject(object));
}
// Whether sends are logged at all (on by default; reset() leaves it as it is).
// Long benchmark runs turn it off so that logs do not grow without bound.
void setMessageLogging(bool enabled);
NSApplicationRef applicationObject();  // NSApp
NSClassRef exceptionClass();           // the NSException class object

// ---- Exceptions ----

// NilObject: nil itself is raised, as @throw nil does (name, reason and user info
// unused).
enum class RaiseKind { NSException, Subclass, Foreign, NilObject };
struct RaiseSpec {
  RaiseKind kind = RaiseKind::NSException;
  std::string name = "NSInternalInconsistencyException";
  std::string reason = "injected";
  std::optional<std::string> userInfo = std::nullopt;  // nullopt: nil user info
};
// The nth send (1 = the next one) of the selector to the object raises; target
// null means any receiver. One injection fires once.
void raiseOnSend(NSObjectRef target, const std::string& selector, const RaiseSpec& spec,
                 int nth = 1);
template <typename Ref, typename = IfNarrowRef<Ref>>
void raiseOnSend(Ref target, const std::string& selector, const RaiseSpec& spec, int nth = 1) {
  raiseOnSend(PlatformAsObject(target), selector, spec, nth);
}
// Clears the injections and the record of sends that receiversOf() reads.
void clearInjections();
// The injections that have not fired yet, oldest first.
struct ArmedInjection {
  NSObjectRef target;  // null: any receiver
  std::string selector;
};
std::vector<ArmedInjection> armedInjections();
// What the backend's log (PlatformLog) sends, beyond the seam's own messages, that
// a raise can fire on: the log step of the bridge.
std::vector<std::string> logStepSelectors();
// The receiver of every send of the selector since the last clearInjections() (or
// reset()), in order, whatever the receiver: a class object, or an object made
// while the system served a call. Recorded while sends are logged.
std::vector<NSObjectRef> receiversOf(const std::string& selector);
// The selector of every send since then, in order, whatever the receiver.
// Recorded while sends are logged.
std::vector<std::string> allSelectorsSent();
// Objects the stand-in can raise; each one is autoreleased (nil for RaiseKind::NilObject).
NSExceptionRef makeException(const RaiseSpec& spec);
bool isForeignObject(NSObjectRef object);
// The exception's name and reason as UTF-8 ("" for nil).
std::string exceptionName(NSObjectRef exception);
std::string exceptionReason(NSObjectRef exception);
template <typename Ref, typename = IfNarrowRef<Ref>>
bool isForeignObject(Ref object) {
  return isForeignObject(PlatformAsObject(object));
}
template <typename Ref, typename = IfNarrowRef<Ref>>
std::string exceptionName(Ref exception) {
  return exceptionName(PlatformAsObject(exception));
}
template <typename Ref, typename = IfNarrowRef<Ref>>
std::string exceptionReason(Ref exception) {
  return exceptionReason(PlatformAsObject(exception));
}

// Called when an object is raised with no frame on the thread to catch it, where
// a real runtime would terminate the process. The default handler aborts.
typedef void (*UncaughtHandler)(NSObjectRef object);
void setUncaughtHandler(UncaughtHandler handler);

// ---- Class methods added at run time ----

typedef NSObjectRef (*ClassMethodFunction)(NSObjectRef argument);
void addClassMethod(NSClassRef cls, const std::string& selector, ClassMethodFunction function);
void removeClassMethod(NSClassRef cls, const std::string& selector);

// ---- The system log (NSLog) ----

std::vector<std::string> systemLog();  // one entry per call, without a trailing newline
void clearSystemLog();
void setSystemLogEcho(bool toStderr);  // on by default

// ---- Strings, URLs, objects ----

NSStringRef makeString(const std::string& utf8);  // autoreleased
std::string stringValue(NSStringRef string);      // UTF-8; "" for nil
std::u16string stringUnits(NSStringRef string);   // UTF-16 code units
int32_t liveObjectCount();                        // stand-in objects alive (CF objects included)
void drainAutoreleasePool();

// UTF-8 and UTF-16 as the platform converts them (no objects made); malformed
// input (a bad byte, a lone surrogate) becomes U+FFFD.
std::u16string utf16(const std::string& utf8);
std::string utf8(const std::u16string& units);

// ---- The File Manager, for the host's side ----

// An FSRef for an existing file-system object; false when it does not exist.
bool fsRefForPath(const std::string& path, FSRef* ref);
// The path an FSRef designates; nullopt for an invalid one.
std::optional<std::string> pathForFSRef(const FSRef* ref);
std::optional<std::string> pathForFSSpec(const FSSpec* spec);
// Whether FSGetCatalogInfo fills a valid parent reference for a volume's root.
// Off (at load and after reset()): the root's parent reference is all zero. On:
// "/" answers itself and a mount point the directory it is mounted on, so that a
// caller that must not take a root's parent has to clear it itself.
void setVolumeRootsAnswerAParent(bool answer);

}  // namespace platform_control
