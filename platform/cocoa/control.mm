// The test-control side (platform/control.h) over the real AppKit, for the
// host simulator built against this backend: real windows, the real screen, the
// application's real main menu, run-time class methods on the real NSException.
//
// Message logs and injected exceptions are those of platform/cocoa/injection.mm.
// The count of live objects is that of the references the seam holds
// (platform/cocoa/seam_count.mm).
#import <AppKit/AppKit.h>

#include <map>
#include <set>
#include <vector>

#include "platform/cocoa/appkit_messages.h"
#include "platform/cocoa/cocoa_internal.h"
#include "platform/cocoa/injection.h"
#include "platform/common/mask_text.h"
#include "platform/control.h"
#include "platform/scoped_ref.h"

namespace cocoa {
std::vector<std::string> LogEntries();
}

using namespace cocoa;

// Gives a window's toolbar one item, so that a shown toolbar has something to show.
@interface QVRToolbarDelegate : NSObject
@end

@implementation QVRToolbarDelegate
- (NSArray*)toolbarAllowedItemIdentifiers:(NSToolbar*)toolbar {
  return [NSArray arrayWithObjects:@"QVRItem", NSToolbarFlexibleSpaceItemIdentifier, nil];
}
- (NSArray*)toolbarDefaultItemIdentifiers:(NSToolbar*)toolbar {
  return [NSArray arrayWithObjects:NSToolbarFlexibleSpaceItemIdentifier, @"QVRItem", nil];
}
- (NSToolbarItem*)toolbar:(NSToolbar*)toolbar
        itemForItemIdentifier:(NSString*)identifier
    willBeInsertedIntoToolbar:(BOOL)flag {
  NSToolbarItem* item = [[[NSToolbarItem alloc] initWithItemIdentifier:identifier] autorelease];
  [item setLabel:@"Tool"];
  [item setImage:[NSImage imageNamed:@"common_Close"]];
  return item;
}
@end

// The process's command-line words are the host simulator's own, not documents:
// the application opens none of them and no untitled document either.
@interface QVRApplicationDelegate : NSObject
@end

@implementation QVRApplicationDelegate
- (BOOL)application:(NSApplication*)application openFile:(NSString*)file {
  return YES;
}
- (BOOL)applicationShouldOpenUntitledFile:(NSApplication*)application {
  return NO;
}
@end

namespace {

// The control side's own hold on an object: retained and released with messages of
// its own, not the seam's, so that the count of the objects the seam holds
// (liveObjectCount) leaves the control side's windows out.
template <typename T>
struct ControlRefTraits {
  static T InvalidValue() { return nullptr; }
  static T Retain(T object) {
    [Obj(object) retain];
    return object;
  }
  static void Release(T object) { [Obj(object) release]; }
};
using HeldWindow = platform::ScopedTypeRef<NSWindowRef, ControlRefTraits<NSWindowRef>>;

// Made by makeWindow, each held by one owned reference. Lives for the process, so
// that no window is released while the process exits.
std::vector<HeldWindow>& gWindows = *new std::vector<HeldWindow>;
QVRToolbarDelegate* gToolbarDelegate;  // lives for the process

// ---- Run-time class methods ----

struct ClassMethodKey {
  Class cls;
  std::string selector;
  bool operator<(const ClassMethodKey& o) const {
    return cls != o.cls ? cls < o.cls : selector < o.selector;
  }
};
std::map<ClassMethodKey, platform_control::ClassMethodFunction> gClassMethods;
std::set<ClassMethodKey> gRemoved;

platform_control::ClassMethodFunction FindClassMethod(Class cls, SEL selector) {
  const std::string name = sel_getName(selector);
  for (Class c = cls; c != Nil; c = class_getSuperclass(c)) {
    auto found = gClassMethods.find(ClassMethodKey{c, name});
    if (found != gClassMethods.end()) return found->second;
  }
  return nullptr;
}

id CallWithoutArgument(id self, SEL selector) {
  platform_control::ClassMethodFunction function = FindClassMethod((Class)self, selector);
  if (function == nullptr) [self doesNotRecognizeSelector:selector];
  return Obj(function(nullptr));
}

id CallWithArgument(id self, SEL selector, id argument) {
  platform_control::ClassMethodFunction function = FindClassMethod((Class)self, selector);
  if (function == nullptr) [self doesNotRecognizeSelector:selector];
  return Obj(function(Ref(argument)));
}

bool TakesArgument(const std::string& selector) { return selector.find(':') != std::string::npos; }

// ---- Uncaught exceptions ----

platform_control::UncaughtHandler gUncaughtHandler = nullptr;

void CallUncaughtHandler(NSException* exception) {
  if (gUncaughtHandler != nullptr) gUncaughtHandler(Ref(exception));
  abort();  // a handler that returns cannot resume the raise
}

// ---- Windows ----

NSWindow* WindowOf(NSWindowRef ref) {
  id object = Obj(ref);
  return [object isKindOfClass:[NSWindow class]] ? (NSWindow*)object : nil;
}

NSColor* BackgroundFor(size_t index) {
  static const float kColours[][3] = {
      {0.36f, 0.55f, 0.80f}, {0.85f, 0.55f, 0.30f}, {0.45f, 0.70f, 0.40f}, {0.70f, 0.45f, 0.70f}};
  const float* c = kColours[index % 4];
  return [NSColor colorWithCalibratedRed:c[0] green:c[1] blue:c[2] alpha:1.0];
}

std::string FormatFloat(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", (double)value);
  return buffer;
}

std::string FormatRect(const PlatformRect& r) {
  return "(" + FormatFloat(r.x) + "," + FormatFloat(r.y) + "," + FormatFloat(r.width) + "," +
         FormatFloat(r.height) + ")";
}

const char* ToolbarText(platform_control::ToolbarState state) {
  using platform_control::ToolbarState;
  return state == ToolbarState::None ? "none" : state == ToolbarState::Shown ? "shown" : "hidden";
}

std::vector<NSRect> Frames() {
  std::vector<NSRect> frames;
  for (const auto& window : gWindows) frames.push_back([(NSWindow*)Obj(window.get()) frame]);
  return frames;
}

bool SameFrames(const std::vector<NSRect>& a, const std::vector<NSRect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!NSEqualRects(a[i], b[i])) return false;
  }
  return true;
}

// Runs the event loop until nothing is waiting and no window has moved for three
// turns (at most two seconds): this AppKit animates a frame change from timers,
// after setFrame:display:animate: has returned.
void Settle() {
  if (NSApp == nil) return;
  NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:2.0];
  std::vector<NSRect> last = Frames();
  int quiet = 0;
  while (quiet<3 && [limit timeIntervalSinceNow]> 0) {
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate dateWithTimeIntervalSinceNow:0.02]
                                           inMode:NSDefaultRunLoopMode
                                          dequeue:YES];
    if (event != nil) [NSApp sendEvent:event];
    std::vector<NSRect> now = Frames();
    quiet = event == nil && SameFrames(now, last) ? quiet + 1 : 0;
    last = now;
  }
}

// A string of the control side's own: made here, not by the seam's String, so
// that its messages are not in the record of the seam's sends (receiversOf).
NSString* ControlString(const std::string& utf8) {
  NSString* s = [[[NSString alloc] initWithBytes:utf8.data()
                                          length:utf8.size()
                                        encoding:NSUTF8StringEncoding] autorelease];
  return s != nil ? s : @"";
}

}  // namespace

@interface NSException (RemovedClassMethods)
@end

@implementation NSException (RemovedClassMethods)
// The runtime cannot take a method away again; a removed class method answers NO
// here and raises the unrecognised-selector exception when sent.
+ (BOOL)respondsToSelector:(SEL)selector {
  if (selector != 0 && gRemoved.count(ClassMethodKey{self, sel_getName(selector)}) != 0) return NO;
  return [super respondsToSelector:selector];
}
@end

namespace cocoa {

void EnsureApplication() {
  EnsurePool();
  if (NSApp != nil) return;
  // No app icon; the windows draw their own title bars, as there may be no
  // window manager on the display (Xvfb).
  NSDictionary* defaults =
      [NSDictionary dictionaryWithObjectsAndKeys:@"YES", @"GSSuppressAppIcon", @"NO",
                                                 @"GSBackHandlesWindowDecorations", @"NO",
                                                 @"GSX11HandlesWindowDecorations", nil];
  [[NSUserDefaults standardUserDefaults] registerDefaults:defaults];
  [NSApplication sharedApplication];
  static QVRApplicationDelegate* delegate = [[QVRApplicationDelegate alloc] init];
  [NSApp setDelegate:delegate];
  [NSApp finishLaunching];
  Watch(NSApp);
  gToolbarDelegate = [[QVRToolbarDelegate alloc] init];
}

void ResetAppKit() {
  while (!gWindows.empty()) platform_control::destroyWindow(gWindows.back().get());
  if (NSApp != nil) platform_control::setMainMenu(std::nullopt);
}

void ResetRuntime() {
  std::vector<ClassMethodKey> keys;
  for (const auto& entry : gClassMethods) keys.push_back(entry.first);
  for (const ClassMethodKey& key : keys)
    platform_control::removeClassMethod(Ref(key.cls), key.selector);
}

}  // namespace cocoa

namespace platform_control {

// The log formats through GNUstep, whose own sends are not the seam's; its one
// send through the seam is the format string's (PlatformLog in foundation.mm).
std::vector<std::string> logStepSelectors() { return {"stringWithUTF8String:"}; }

void reset() {
  ResetAppKit();
  ResetRuntime();
  ResetInjection();
  ClearLog();
  DrainPool();
  setVolumeRootsAnswerAParent(false);
}

// The requested configuration is not applied: windows lie on the display's
// real screen.
NSScreenRef makeScreen(const ScreenConfig&) {
  EnsureApplication();
  Watch([NSScreen mainScreen]);
  return Ref([NSScreen mainScreen]);
}

NSWindowRef makeWindow(const WindowConfig& config) {
  EnsureApplication();
  NSRect frame = NSRectFrom(config.frame);
  NSUInteger mask = config.styleMask;
  NSRect content = [NSWindow contentRectForFrameRect:frame styleMask:mask];
  NSWindow* window = [[NSWindow alloc] initWithContentRect:content
                                                 styleMask:mask
                                                   backing:NSBackingStoreBuffered
                                                     defer:NO];
  [window setReleasedWhenClosed:NO];
  [window setBackgroundColor:BackgroundFor(gWindows.size())];
  if (config.toolbar != ToolbarState::None) {
    NSString* identifier =
        [NSString stringWithFormat:@"QVRToolbar%lu", (unsigned long)gWindows.size()];
    NSToolbar* toolbar = [[[NSToolbar alloc] initWithIdentifier:identifier] autorelease];
    [toolbar setDelegate:gToolbarDelegate];
    [window setToolbar:toolbar];
    [toolbar setVisible:config.toolbar == ToolbarState::Shown];
    Watch(toolbar);
  }
  [window setFrame:frame display:NO];
  [window orderFront:nil];
  if (config.zoomed) [window zoom:nil];
  if (config.miniaturized) [window miniaturize:nil];
  Watch(window);
  gWindows.emplace_back(Ref(window));  // the reference alloc gave
  return Ref(window);
}

void destroyWindow(NSWindowRef ref) {
  NSWindow* window = WindowOf(ref);
  if (window == nil) return;
  for (auto it = gWindows.begin(); it != gWindows.end(); ++it) {
    if (it->get() != ref) continue;
    [window close];
    gWindows.erase(it);  // releases the window
    return;
  }
}

// The state once pending animations have run their course.
WindowState windowState(NSWindowRef ref) {
  NSWindow* w = WindowOf(ref);
  WindowState s{};
  if (w == nil) return s;
  Settle();
  s.frame = Rect([w frame]);
  s.styleMask = (PlatformUInteger)[w styleMask];
  s.hasScreen = [w screen] != nil;
  s.answersBackingScaleFactor = [w respondsToSelector:@selector(backingScaleFactor)];
  s.backingScaleFactor = s.answersBackingScaleFactor ? (float)[w backingScaleFactor] : 1.0f;
  s.zoomed = [w isZoomed];
  s.miniaturized = [w isMiniaturized];
  s.documentEdited = [w isDocumentEdited];
  s.hasShadow = [w hasShadow];
  s.ignoresMouseEvents = [w ignoresMouseEvents];
  s.showsToolbarButton = [w showsToolbarButton];
  s.canBecomeVisibleWithoutLogin = NO;  // not answered by this AppKit; see describeWindow
  NSToolbar* toolbar = [w toolbar];
  s.toolbar = toolbar == nil        ? ToolbarState::None
              : [toolbar isVisible] ? ToolbarState::Shown
                                    : ToolbarState::Hidden;
  s.alphaValue = (float)[w alphaValue];
  s.opaque = [w isOpaque];
  s.representedFilename = Utf8([w representedFilename]);
  return s;
}

std::string describeWindow(NSWindowRef ref) {
  if (WindowOf(ref) == nil) return "not a window";
  WindowState s = windowState(ref);
  char mask[16];
  const bool login = [(id)ref respondsToSelector:@selector(canBecomeVisibleWithoutLogin)];
  return "frame=" + FormatRect(s.frame) + " mask=" + FormatMask(mask, s.styleMask) +
         " screen=" + (s.hasScreen ? "yes" : "none") +
         " scale=" + (s.answersBackingScaleFactor ? FormatFloat(s.backingScaleFactor) : "none") +
         " zoomed=" + std::to_string(s.zoomed) + " miniaturized=" + std::to_string(s.miniaturized) +
         " edited=" + std::to_string(s.documentEdited) + " shadow=" + std::to_string(s.hasShadow) +
         " ignoresMouse=" + std::to_string(s.ignoresMouseEvents) +
         " toolbarButton=" + std::to_string(s.showsToolbarButton) + " visibleWithoutLogin=" +
         (login ? std::to_string([(id)ref canBecomeVisibleWithoutLogin] ? 1 : 0) : "none") +
         " toolbar=" + ToolbarText(s.toolbar) + " alpha=" + FormatFloat(s.alphaValue) +
         " opaque=" + std::to_string(s.opaque) + " file=\"" + s.representedFilename + "\"";
}

// The requested height is not applied: the menu bar is as tall as this AppKit
// makes it.
void setMainMenu(std::optional<float> menuBarHeight) {
  EnsureApplication();
  if (!menuBarHeight) {
    [NSApp setMainMenu:nil];
    return;
  }
  NSMenu* menu = [[[NSMenu alloc] initWithTitle:@"hostsim"] autorelease];
  [menu addItemWithTitle:@"Window" action:NULL keyEquivalent:@""];
  [NSApp setMainMenu:menu];
  Watch(menu);
}

NSApplicationRef applicationObject() { return Ref(NSApp); }
NSClassRef exceptionClass() { return Ref([NSException class]); }

NSExceptionRef makeException(const RaiseSpec& spec) {
  EnsurePool();
  if (spec.kind == RaiseKind::NilObject) return Ref(nil);
  if (spec.kind == RaiseKind::Foreign) return Ref([[[NSObject alloc] init] autorelease]);
  Class cls = [NSException class];
  if (spec.kind == RaiseKind::Subclass) {
    static Class subclass = Nil;
    if (subclass == Nil) {
      subclass = objc_allocateClassPair(cls, "NSSubclassedTestException", 0);
      objc_registerClassPair(subclass);
    }
    cls = subclass;
  }
  NSDictionary* info = spec.userInfo
                           ? [NSDictionary dictionaryWithObject:ControlString(*spec.userInfo)
                                                         forKey:@"info"]
                           : nil;
  return Ref([cls exceptionWithName:ControlString(spec.name)
                             reason:ControlString(spec.reason)
                           userInfo:info]);
}

bool isForeignObject(NSObjectRef object) {
  return object != nullptr && ![Obj(object) isKindOfClass:[NSException class]];
}

std::string exceptionName(NSObjectRef exception) {
  id e = Obj(exception);
  return [e isKindOfClass:[NSException class]] ? Utf8([(NSException*)e name]) : "";
}

std::string exceptionReason(NSObjectRef exception) {
  id e = Obj(exception);
  return [e isKindOfClass:[NSException class]] ? Utf8([(NSException*)e reason]) : "";
}

void setUncaughtHandler(UncaughtHandler handler) {
  gUncaughtHandler = handler;
  NSSetUncaughtExceptionHandler(handler != nullptr ? CallUncaughtHandler : nullptr);
}

void addClassMethod(NSClassRef cls, const std::string& selector, ClassMethodFunction function) {
  Class c = (Class)Obj(cls);
  if (c == Nil || function == nullptr) return;
  const bool argument = TakesArgument(selector);
  IMP imp = argument ? (IMP)CallWithArgument : (IMP)CallWithoutArgument;
  const char* types = argument ? "@@:@" : "@@:";
  ClassMethodKey key{c, selector};
  gClassMethods[key] = function;
  gRemoved.erase(key);
  Class meta = object_getClass((id)c);
  SEL sel = sel_registerName(selector.c_str());
  if (!class_addMethod(meta, sel, imp, types)) class_replaceMethod(meta, sel, imp, types);
}

void removeClassMethod(NSClassRef cls, const std::string& selector) {
  Class c = (Class)Obj(cls);
  ClassMethodKey key{c, selector};
  if (gClassMethods.erase(key) == 0) return;
  gRemoved.insert(key);
}

std::vector<std::string> systemLog() { return LogEntries(); }
void clearSystemLog() { ClearLog(); }
void setSystemLogEcho(bool) {}  // NSLog always writes to stderr here

NSStringRef makeString(const std::string& utf8) {
  EnsurePool();
  return Ref(ControlString(utf8));
}

std::string stringValue(NSStringRef string) { return Utf8((NSString*)Obj(string)); }

std::u16string stringUnits(NSStringRef string) {
  NSString* s = (NSString*)Obj(string);
  std::u16string units([s length], u'\0');
  if (!units.empty()) [s getCharacters:reinterpret_cast<unichar*>(units.data())];
  return units;
}

// The references the seam holds (platform/cocoa/seam_count.mm), not every live
// object: AppKit's own objects come and go on their own.
int32_t liveObjectCount() { return HeldObjectCount(); }
void drainAutoreleasePool() { DrainPool(); }

}  // namespace platform_control

extern "C" {

// Brings every window on the display up to date: runs the application's event
// loop until it is quiet and redraws the windows made here. Used before a
// screenshot of the display.
__attribute__((visibility("default"))) void CocoaFlushDisplay(void) {
  EnsureApplication();
  Settle();
  for (const auto& window : gWindows) [(NSWindow*)Obj(window.get()) display];
  Settle();
  DrainPool();
}

}  // extern "C"
