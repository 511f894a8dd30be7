// The stand-in's object model, shared by its parts (Foundation, AppKit, Core
// Foundation). Internal to the stand-in: the system never includes it; tests and
// the host simulator use control.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"

namespace platform_control {

// A class: a name, a superclass and the class methods that other parts may add at
// run time (the companion plugin part adds three to NSException).
struct Class;
typedef NSObjectRef (*ClassMethod)(Class* cls, NSObjectRef argument);

struct Class {
  std::string name;
  Class* superclass = nullptr;
  std::vector<std::string> instanceSelectors;  // what respondsToSelector: answers YES for
  std::map<std::string, ClassMethod> classMethods;
  // Class methods added at run time (control.h addClassMethod); reset() removes them.
  std::map<std::string, NSObjectRef (*)(NSObjectRef argument)> addedClassMethods;
  PlatformObject* object = nullptr;  // the class object, for messages to the class

  bool isKindOf(const Class* other) const;  // this class or a subclass of it
  bool respondsToInstanceSelector(const std::string& selector) const;
};

// One message as an object received it: the selector and its arguments as text.
struct MessageRecord {
  std::string selector;
  std::string arguments;
  uint64_t sequence;  // the send's place among all recorded sends (control.h Message)
};

}  // namespace platform_control

// Every stand-in object, toll-free NSObject and CFType alike.
struct PlatformObject {
  explicit PlatformObject(platform_control::Class* cls);
  virtual ~PlatformObject();
  PlatformObject(const PlatformObject&) = delete;
  PlatformObject& operator=(const PlatformObject&) = delete;

  virtual std::string description() const;
  // What respondsToSelector: answers; by default the instance selectors of the class.
  virtual bool respondsTo(const std::string& selector) const;

  platform_control::Class* isa;
  int32_t retainCount = 1;
  bool permanent = false;  // lives as long as the process; not in liveObjectCount()
  std::vector<platform_control::MessageRecord> messages;
};

// The seam's kinds of reference, completed here: each is a stand-in object, and
// the stand-in's objects of that kind derive from it.
struct PlatformWindow : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformScreen : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformToolbar : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformMenu : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformApplication : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformException : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformString : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformURL : PlatformObject {
  using PlatformObject::PlatformObject;
};
struct PlatformClass : PlatformObject {
  using PlatformObject::PlatformObject;
};

namespace platform_control {

// A class object: the receiver of class messages (respondsToSelector: answers for
// the class methods of the class and its superclasses).
struct ClassObject : PlatformClass {
  explicit ClassObject(Class* represented);
  std::string description() const override;
  bool respondsTo(const std::string& selector) const override;
  Class* represents;
};

}  // namespace platform_control

namespace platform_control {

// Any stand-in object as a reference of the seam's kind Ref. An object of another
// class is taken as it comes: the messages it receives then raise unrecognised
// selector, as they do on the platform.
template <typename Ref>
Ref refTo(PlatformObject* object) {
  return reinterpret_cast<Ref>(object);
}

Class* classNamed(const std::string& name);  // null when unknown
Class* defineClass(const std::string& name, Class* superclass,
                   std::vector<std::string> instanceSelectors = {});
// The selectors of the seam's instance messages to a class (platform/seam_messages.h),
// then the class's own others: what its instances answer respondsToSelector: for.
std::vector<std::string> seamSelectors(const std::string& receiverClass,
                                       std::vector<std::string> others = {});

// Reference counting and the autorelease pool.
void retain(PlatformObject* object);
void release(PlatformObject* object);  // destroys the object at zero
void autorelease(PlatformObject* object);
int32_t liveObjectCount();  // objects made and not yet destroyed
// Takes the object out of reference counting and out of liveObjectCount(): class
// objects, NSApp, its main menu and the constant empty string are permanent.
void makePermanent(PlatformObject* object);
void drainPool();  // releases every object in the autorelease pool

Class* objectClass();  // NSObject
Class* metaClass();    // the class of every class object

const char* selectorName(SELRef selector);  // "" for null
// Raises NSInvalidArgumentException "-[Class sel]: unrecognized selector sent to
// instance 0x..." ("+[...] ... to class" for a class object).
[[noreturn]] void raiseUnrecognised(PlatformObject* receiver, const char* selector);
// Whether message logs are kept (on by default; benchmarks may turn them off).
void setMessageLogging(bool enabled);
bool messageLogging();

// Every message send goes through here: logs the message on the receiver (not
// nil) when message logs are kept, and answers the exception that an injection
// makes this send raise, or nil. The caller raises it, once everything of its own
// is gone: a raise runs no destructor. Without arguments, the log has none.
NSObjectRef receive(PlatformObject* receiver, const char* selector, const std::string& arguments);
NSObjectRef receive(PlatformObject* receiver, const char* selector);
// A send the stand-in makes on its own behalf (NSLog's description to its
// arguments): in the record of sends and a point where an injection may fire,
// but kept out of the receiver's message log.
NSObjectRef receiveUnlogged(PlatformObject* receiver, const char* selector);
// What receive() answers for an injection that raises nil: a marker of its own,
// which raiseDue() raises as nil.
NSObjectRef nilRaiseMarker();
// Raises what receive() answered (not null): the exception, or nil for the marker.
[[noreturn]] void raiseDue(NSObjectRef due);

// Text of values as they appear in message logs.
std::string formatBool(PlatformBOOL value);
std::string formatFloat(float value);
std::string formatRect(const PlatformRect& rect);
std::string formatObject(const PlatformObject* object);  // description, or "nil"
std::string formatUInteger(PlatformUInteger value);      // a mask, in hex (mask_text.h)
std::string formatSelector(SELRef selector);             // the selector's name

// A value in the format of its type's row (platform/seam_types.def).
template <PlatformLogFormat Format>
struct LogText;
template <>
struct LogText<PlatformLogFormat::kBoolean> {
  static std::string of(PlatformBOOL value) { return formatBool(value); }
};
template <>
struct LogText<PlatformLogFormat::kMask> {
  static std::string of(PlatformUInteger value) { return formatUInteger(value); }
};
template <>
struct LogText<PlatformLogFormat::kFloat> {
  static std::string of(float value) { return formatFloat(value); }
};
template <>
struct LogText<PlatformLogFormat::kRect> {
  static std::string of(const PlatformRect& value) { return formatRect(value); }
};
template <>
struct LogText<PlatformLogFormat::kObject> {
  static std::string of(const PlatformObject* value) { return formatObject(value); }
};
template <>
struct LogText<PlatformLogFormat::kSelector> {
  static std::string of(SELRef value) { return formatSelector(value); }
};

// The arguments of one message, each formatted by its type's row, separated by one
// space.
#define PLATFORM_SEAM_TYPE(type, mac, injection, format)  \
  inline std::string formatArgument(type value) {         \
    return LogText<PlatformLogFormat::format>::of(value); \
  }
#include "platform/seam_types.def"
inline std::string formatArguments() { return ""; }
template <typename First, typename... Rest>
std::string formatArguments(const First& first, const Rest&... rest) {
  std::string text = formatArgument(first);
  ((text += ' ', text += formatArgument(rest)), ...);
  return text;
}

// receive() with the arguments formatted only when there is a receiver and the
// message goes to its log; answers false for nil (then the caller answers zero and
// does nothing). The arguments' text is destroyed before an injected exception is
// raised.
template <typename... Args>
bool send(PlatformObject* receiver, const char* selector, const Args&... args) {
  if (receiver == nullptr) return false;
  NSObjectRef due = sizeof...(Args) != 0 && messageLogging()
                        ? receive(receiver, selector, formatArguments(args...))
                        : receive(receiver, selector);
  if (due != nullptr) raiseDue(due);
  return true;
}

}  // namespace platform_control
