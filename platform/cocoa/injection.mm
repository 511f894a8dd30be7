// Message logs and injected exceptions on real objects (the control side's
// messageLog and raiseOnSend).
//
// The objects the control side makes or hands out (windows and their toolbars,
// the screen, NSApp, the main menu) are watched: each one's class is swapped with
// object_setClass for a run-time subclass of its own class. The subclass
// overrides every seam message the class implements with a method that records
// the message and its arguments, numbered among all recorded messages (the
// control side's Message::sequence), and raises an armed exception from inside the
// message send, else calls the class's own implementation. Messages the class
// does not implement reach the subclass's forwardInvocation:, which does the same
// before the class's own forwarding raises the unrecognised-selector exception.
// One subclass serves every watched object of a class.
//
// Only sends made by the seam count. The seam's object files call
// CocoaSeamLookup in place of the runtime's objc_msg_lookup (the Makefile renames
// the symbol in them), which notes the receiver and the selector of the send for
// the current thread; an override acts only on the send so noted and clears the
// note.
//
// The lookup also records the receiver of every seam send (receiversOf), whatever
// the receiver: a class object, or an object the seam has just made. An
// exception armed for any receiver fires there too: on the matching send the
// lookup answers a method that raises it, so that the send raises without the
// receiver being watched (its message log, if it has one, lacks that send). GNUstep's own messages
// to the same objects (frame animation on timers, respondsToSelector: all through AppKit) pass
// through unrecorded and never raise.
#import <AppKit/AppKit.h>

#include <objc/message.h>
#include <objc/objc-exception.h>
#include <objc/runtime.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/cocoa/cocoa_internal.h"
#include "platform/cocoa/injection.h"
#include "platform/common/mask_text.h"
#include "platform/control.h"

extern "C" void CocoaForwardAsClass(id object, Class cls, IMP forward, SEL selector, id invocation);

namespace {

using platform_control::Message;

// The send the seam is making on this thread: noted at its lookup, taken by the
// override that receives it.
struct SeamSend {
  id receiver;
  SEL selector;
};
thread_local SeamSend tSeamSend = {nil, nullptr};
thread_local id tPendingRaise = nil;  // what the method the lookup answered raises

std::vector<SeamSend>* gSends = new std::vector<SeamSend>;  // every seam send, in order

struct Injection {
  uint64_t armed;  // its place in the order injections were armed
  id target;       // nil: any watched object
  id raised;       // made when armed, retained until fired or cleared
  int remaining;
};

// The injections not fired yet, by selector, each selector's in the order armed: a
// send looks at its own selector's only, however many others are armed. Lives for
// the process.
using Injections = std::map<std::string, std::deque<Injection>, std::less<>>;
Injections* gInjections = new Injections;
uint64_t gInjectionsArmed = 0;
std::map<id, std::vector<Message>>* gLogs = new std::map<id, std::vector<Message>>;
std::map<Class, Class>* gWatching = new std::map<Class, Class>;  // class -> its watching subclass
std::set<Class>* gWatchingClasses = new std::set<Class>;
bool gLogging = true;
uint64_t gSequence = 0;  // the last recorded message's number, over every watched object

// Method implementations of other signatures, through the generic function type.
template <typename F>
IMP AsImp(F function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)(void)>(function));
}
template <typename F>
F Call(IMP imp) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)(void)>(imp));
}

// Text built without a destructor, so that none is pending when a message raises.
struct Text {
  char chars[512];
  size_t length;
  void add(const char* s) {
    while (*s != '\0' && length + 1 < sizeof chars) chars[length++] = *s++;
    chars[length] = '\0';
  }
};

// A Boolean as the byte it is, signed as the seam's PlatformBOOL: 2, -1 or -128
// show as such, not as YES.
void Add(Text& t, BOOL value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%d", (int)(signed char)value);
  t.add(buffer);
}
// The seam's one unsigned argument is a style mask: in hex, as show writes it.
void Add(Text& t, NSUInteger value) {
  char buffer[16];
  t.add(FormatMask(buffer, (unsigned long)value));
}
void AddFloat(Text& t, float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  t.add(buffer);
}
void Add(Text& t, CGFloat value) { AddFloat(t, (float)value); }
void Add(Text& t, NSRect r) {
  t.add("(");
  AddFloat(t, (float)r.origin.x);
  t.add(",");
  AddFloat(t, (float)r.origin.y);
  t.add(",");
  AddFloat(t, (float)r.size.width);
  t.add(",");
  AddFloat(t, (float)r.size.height);
  t.add(")");
}
void Add(Text& t, id object) {
  if (object == nil) return t.add("nil");
  const char* text = [[object description] UTF8String];
  t.add(text != nullptr ? text : "");
}
void Add(Text& t, SEL selector) { t.add(selector != nullptr ? sel_getName(selector) : ""); }

// Whether this message is the send the seam noted; takes the note.
bool FromSeam(id self, SEL selector) {
  if (tSeamSend.receiver != self || tSeamSend.selector == nullptr ||
      !sel_isEqual(tSeamSend.selector, selector)) {
    return false;
  }
  tSeamSend = SeamSend{nil, nullptr};
  return true;
}

// The injection armed on target (nil: any receiver) for the selector that is due at
// this send, taken off the list; nil when none is.
id TakeDueInjection(id target, const char* name) {
  auto armed = gInjections->find(std::string_view(name));
  if (armed == gInjections->end()) return nil;
  std::deque<Injection>& injections = armed->second;
  for (auto it = injections.begin(); it != injections.end(); ++it) {
    if (it->target != target) continue;
    if (--it->remaining > 0) continue;
    id raised = it->raised;
    injections.erase(it);
    if (injections.empty()) gInjections->erase(armed);
    return [raised autorelease];
  }
  return nil;
}

// Records the message and answers the object to raise now, or nil. Injections for
// any receiver are the lookup's (AnyReceiverRaise).
id Receive(id self, SEL selector, const char* arguments) {
  const char* name = sel_getName(selector);
  if (gLogging) (*gLogs)[self].push_back(Message{name, arguments, ++gSequence});
  return TakeDueInjection(self, name);
}

// What an injection that raises nil holds in place of an object to raise.
id NilRaiseMarker() {
  static id marker = [[NSObject alloc] init];  // lives for the process
  return marker;
}

[[noreturn]] void Raise(id object) {
  if (object == NilRaiseMarker()) objc_exception_throw(nil);
  if ([object isKindOfClass:[NSException class]]) [(NSException*)object raise];
  objc_exception_throw(object);
}

// The object to raise at this send for an injection armed for any receiver, or nil.
id AnyReceiverRaise(SEL selector) {
  if (gInjections->empty()) return nil;
  return TakeDueInjection(nil, sel_getName(selector));
}

// Answered by the lookup in place of the method: takes none of the send's
// arguments (nor its struct-return pointer) and never returns.
[[noreturn]] void RaisePending() {
  id raised = tPendingRaise;
  tPendingRaise = nil;
  Raise(raised);
}

// The watching subclass in the object's class chain (KVO may put one of its own
// below it), and the class it watches.
Class WatchingClassOf(id self) {
  for (Class c = object_getClass(self); c != Nil; c = class_getSuperclass(c)) {
    if (gWatchingClasses->count(c) != 0) return c;
  }
  return Nil;
}
Class OriginalClass(id self) { return class_getSuperclass(WatchingClassOf(self)); }
IMP Original(id self, SEL selector) {
  return class_getMethodImplementation(OriginalClass(self), selector);
}

// A value in the format of its type's row (platform/seam_types.def), as the
// stand-in shows it.
template <PlatformLogFormat Format>
struct LogText;
template <>
struct LogText<PlatformLogFormat::kBoolean> {
  static void add(Text& t, BOOL value) { Add(t, value); }
};
template <>
struct LogText<PlatformLogFormat::kMask> {
  static void add(Text& t, NSUInteger value) { Add(t, value); }
};
template <>
struct LogText<PlatformLogFormat::kFloat> {
  static void add(Text& t, CGFloat value) { Add(t, value); }
};
template <>
struct LogText<PlatformLogFormat::kRect> {
  static void add(Text& t, NSRect value) { Add(t, value); }
};
template <>
struct LogText<PlatformLogFormat::kObject> {
  static void add(Text& t, id value) { Add(t, value); }
};
template <>
struct LogText<PlatformLogFormat::kSelector> {
  static void add(Text& t, SEL value) { Add(t, value); }
};

// A seam type as the Objective-C type the message has on AppKit's side, and a
// value of it in a log, from the type's row in platform/seam_types.def. Every type
// of a message has its row (platform/platform.h refuses a message whose type has
// none); there is no other MacType.
template <typename T>
struct MacType;
#define PLATFORM_SEAM_RESULT_TYPE(seam, mac, injection) \
  template <>                                           \
  struct MacType<seam> {                                \
    using type = injection;                             \
  };
#define PLATFORM_SEAM_TYPE(seam, mac, injection, format) \
  template <>                                            \
  struct MacType<seam> {                                 \
    using type = injection;                              \
    static void add(Text& t, injection value) {          \
      LogText<PlatformLogFormat::format>::add(t, value); \
    }                                                    \
  };
#include "platform/seam_types.def"

// The override of a message whose result and arguments are the seam types R and A.
template <typename R, typename... A>
typename MacType<R>::type Override(id self, SEL selector, typename MacType<A>::type... args) {
  if (FromSeam(self, selector)) {
    Text arguments{{0}, 0};
    bool first = true;
    ((first ? (void)0 : arguments.add(" "), first = false, MacType<A>::add(arguments, args)), ...);
    id raised = Receive(self, selector, arguments.chars);
    if (raised != nil) Raise(raised);
  }
  using Result = typename MacType<R>::type;
  return Call<Result (*)(id, SEL, typename MacType<A>::type...)>(Original(self, selector))(
      self, selector, args...);
}

// The argument of a forwarded message, formatted by its type.
void AddArgument(Text& t, NSInvocation* invocation, NSUInteger index) {
  const char* type = [[invocation methodSignature] getArgumentTypeAtIndex:index];
  while (*type != '\0' && std::strchr("rnNoORV", *type) != nullptr) ++type;  // qualifiers
  switch (*type) {
    case 'c':
    case 'C': {
      BOOL v = NO;
      [invocation getArgument:&v atIndex:index];
      return Add(t, v);
    }
    case 'I':
    case 'L':
    case 'Q': {
      NSUInteger v = 0;
      [invocation getArgument:&v atIndex:index];
      return Add(t, v);
    }
    case 'f': {
      float v = 0;
      [invocation getArgument:&v atIndex:index];
      return AddFloat(t, v);
    }
    case '@': {
      id v = nil;
      [invocation getArgument:&v atIndex:index];
      return Add(t, v);
    }
    case ':': {
      SEL v = nullptr;
      [invocation getArgument:&v atIndex:index];
      return Add(t, v);
    }
    default:
      t.add("?");
  }
}

void ForwardInvocation(id self, SEL selector, NSInvocation* invocation) {
  SEL sent = [invocation selector];
  if (FromSeam(self, sent)) {
    Text arguments{{0}, 0};
    const NSUInteger count = [[invocation methodSignature] numberOfArguments];
    for (NSUInteger i = 2; i < count; ++i) {
      if (i > 2) arguments.add(" ");
      AddArgument(arguments, invocation, i);
    }
    id raised = Receive(self, sent, arguments.chars);
    if (raised != nil) Raise(raised);
  }
  CocoaForwardAsClass(self, OriginalClass(self), Original(self, selector), selector, invocation);
}

Class ClassOfWatched(id self, SEL) { return OriginalClass(self); }

void Forget(id object) {
  gLogs->erase(object);
  for (auto armed = gInjections->begin(); armed != gInjections->end();) {
    std::deque<Injection>& injections = armed->second;
    for (auto it = injections.begin(); it != injections.end();) {
      if (it->target != object) {
        ++it;
        continue;
      }
      [it->raised release];
      it = injections.erase(it);
    }
    armed = injections.empty() ? gInjections->erase(armed) : std::next(armed);
  }
}

void DeallocWatched(id self, SEL selector) {
  IMP original = Original(self, selector);
  Forget(self);
  Call<void (*)(id, SEL)>(original)(self, selector);
}

// The override of a message of the seam's signature R(receiver, A...).
template <typename Signature>
struct OverrideOf;
template <typename R, typename Receiver, typename... A>
struct OverrideOf<R(Receiver, A...)> {
  static IMP imp() { return AsImp(Override<R, A...>); }
};
template <typename R>
struct OverrideOf<R(void)> {  // a message to a class: not sent to a watched object
  static IMP imp() { return nullptr; }
};

// The messages a watching subclass overrides, from the seam's rows
// (platform/seam_messages.h): every instance message to a watched class, and of
// NSObject's, respondsToSelector: and autorelease (retain and release stay the
// runtime's own).
const char* const kWatchedClasses[] = {"NSWindow", "NSToolbar", "NSScreen", "NSApplication",
                                       "NSMenu"};
const char* const kWatchedObjectMessages[] = {"respondsToSelector:", "autorelease"};

bool Among(const char* name, const char* const* first, const char* const* last) {
  return std::any_of(first, last, [name](const char* n) { return std::strcmp(n, name) == 0; });
}

struct SeamMessage {
  const char* selector;
  const char* receiverClass;
  PlatformReceiverKind receiver;
  IMP override;
};
#define COCOA_SEAM_MESSAGE(operation, selector, cls, kind, signature) \
  {selector, #cls, PlatformReceiverKind::kind, OverrideOf<signature>::imp()},
const SeamMessage kSeamMessages[] = {PLATFORM_SEAM_MESSAGES(COCOA_SEAM_MESSAGE)};
#undef COCOA_SEAM_MESSAGE

bool Overridden(const SeamMessage& message) {
  if (message.receiver != PlatformReceiverKind::kInstance) return false;
  return Among(message.receiverClass, std::begin(kWatchedClasses), std::end(kWatchedClasses)) ||
         (std::strcmp(message.receiverClass, "NSObject") == 0 &&
          Among(message.selector, std::begin(kWatchedObjectMessages),
                std::end(kWatchedObjectMessages)));
}

void AddOverride(Class watching, Class cls, const char* name, IMP imp) {
  SEL selector = sel_registerName(name);
  Method method = class_getInstanceMethod(cls, selector);
  if (method != nullptr) class_addMethod(watching, selector, imp, method_getTypeEncoding(method));
}

Class WatchingSubclass(Class cls) {
  auto found = gWatching->find(cls);
  if (found != gWatching->end()) return found->second;
  const std::string name = std::string("QVRWatched_") + class_getName(cls);
  Class watching = objc_allocateClassPair(cls, name.c_str(), 0);
  for (const SeamMessage& message : kSeamMessages) {
    if (Overridden(message)) AddOverride(watching, cls, message.selector, message.override);
  }
  AddOverride(watching, cls, "forwardInvocation:", AsImp(ForwardInvocation));
  AddOverride(watching, cls, "class", AsImp(ClassOfWatched));
  AddOverride(watching, cls, "dealloc", AsImp(DeallocWatched));
  objc_registerClassPair(watching);
  (*gWatching)[cls] = watching;
  gWatchingClasses->insert(watching);
  return watching;
}

}  // namespace

extern "C" IMP CocoaSeamLookup(id receiver, SEL selector) {
  if (receiver != nil) {
    if (gLogging) gSends->push_back(SeamSend{receiver, selector});
    if (id raised = AnyReceiverRaise(selector)) {
      tPendingRaise = raised;
      return AsImp(RaisePending);
    }
  }
  tSeamSend = SeamSend{receiver, selector};
  return cocoa::CountingMethod(receiver, selector, objc_msg_lookup(receiver, selector));
}

namespace cocoa {

void Watch(id object) {
  if (object == nil || class_isMetaClass(object_getClass(object)) || WatchingClassOf(object) != Nil)
    return;
  object_setClass(object, WatchingSubclass(object_getClass(object)));
  (*gLogs)[object];
}

void ResetInjection() {
  platform_control::clearInjections();
  gLogs->clear();
}

}  // namespace cocoa

namespace platform_control {

std::vector<Message> messageLog(NSObjectRef object) {
  auto found = gLogs->find(cocoa::Obj(object));
  return found != gLogs->end() ? found->second : std::vector<Message>{};
}

uint64_t lastMessageSequence() { return gSequence; }

void clearMessageLog(NSObjectRef object) {
  auto found = gLogs->find(cocoa::Obj(object));
  if (found != gLogs->end()) found->second.clear();
}

std::vector<std::string> selectorsSent(NSObjectRef object) {
  std::vector<std::string> selectors;
  for (const Message& message : messageLog(object)) selectors.push_back(message.selector);
  return selectors;
}

void setMessageLogging(bool enabled) { gLogging = enabled; }

void raiseOnSend(NSObjectRef target, const std::string& selector, const RaiseSpec& spec, int nth) {
  // An object the control side did not make is watched from now on; no target is
  // any receiver, the lookup's.
  cocoa::Watch(cocoa::Obj(target));
  id raised = spec.kind == platform_control::RaiseKind::NilObject
                  ? [NilRaiseMarker() retain]
                  : [cocoa::Obj(makeException(spec)) retain];
  (*gInjections)[selector].push_back(
      Injection{++gInjectionsArmed, cocoa::Obj(target), raised, nth < 1 ? 1 : nth});
}

void clearInjections() {
  for (const auto& [selector, injections] : *gInjections) {
    for (const Injection& injection : injections) [injection.raised release];
  }
  gInjections->clear();
  gSends->clear();
}

std::vector<ArmedInjection> armedInjections() {
  std::vector<std::pair<uint64_t, ArmedInjection>> byOrder;
  for (const auto& [selector, injections] : *gInjections) {
    for (const Injection& injection : injections)
      byOrder.push_back({injection.armed, {cocoa::Ref(injection.target), selector}});
  }
  std::sort(byOrder.begin(), byOrder.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ArmedInjection> armed;
  for (auto& [order, injection] : byOrder) armed.push_back(std::move(injection));
  return armed;
}

std::vector<NSObjectRef> receiversOf(const std::string& selector) {
  std::vector<NSObjectRef> receivers;
  for (const SeamSend& send : *gSends) {
    if (selector == sel_getName(send.selector)) receivers.push_back(cocoa::Ref(send.receiver));
  }
  return receivers;
}

std::vector<std::string> allSelectorsSent() {
  std::vector<std::string> selectors;
  for (const SeamSend& send : *gSends) selectors.push_back(sel_getName(send.selector));
  return selectors;
}

}  // namespace platform_control
