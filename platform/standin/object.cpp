// The object model: classes, reference counting, the autorelease pool, the count
// of live objects, and message receipt with its log and injected exceptions.
#include "platform/standin/object.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/common/mask_text.h"
#include "platform/control.h"
#include "platform/seam_messages.h"
#include "platform/standin/internal.h"

namespace platform_control {
namespace {

// The constructor adds one; the destructor or makePermanent() takes it back, and the permanent
// flag keeps an object from being subtracted twice.
std::atomic<int32_t> gLiveObjects{0};
// Each entry stands for one release still owed, so an object autoreleased twice is listed twice
// and released twice.
std::vector<PlatformObject*> gPool;
bool gMessageLogging = true;
uint64_t gSequence = 0;  // the last recorded send's number; never reset, so numbers stay apart

struct Injection {
  uint64_t armed;      // its place in the order injections were armed
  NSObjectRef target;  // null: any receiver
  RaiseSpec spec;
  int remaining;  // sends to go; fires when it reaches 0
};
// The injections not fired yet, by selector, each selector's in the order armed: a
// send looks at its own selector's only, however many others are armed.
std::map<std::string, std::deque<Injection>, std::less<>> gInjections;
// Numbers injections across all selectors, because the map is sorted by selector text and would
// lose the order of arming that armedInjections() reports.
uint64_t gInjectionsArmed = 0;

// The receiver is a bare pointer: being on record does not retain the object.
struct Send {
  std::string selector;
  PlatformObject* receiver;
};
std::vector<Send> gSends;  // since the last clearInjections()

// Allocated once and never deleted, so Class pointers stay valid until the process ends;
// isKindOf() compares classes by address.
std::map<std::string, std::unique_ptr<Class>>& classRegistry() {
  static auto* registry = new std::map<std::string, std::unique_ptr<Class>>;
  return *registry;
}

// Answers the injection due for this send, taking it out of the list; or nothing.
std::optional<RaiseSpec> takeDueInjection(PlatformObject* receiver, const char* selector) {
  auto armed = gInjections.find(std::string_view(selector));
  if (armed == gInjections.end()) return std::nullopt;
  std::deque<Injection>& injections = armed->second;
  // Every matching injection counts the send down until one fires; those armed after it do not
  // count that send. With nth 1 and then nth 2 armed for any receiver, send 1 fires the first and
  // leaves the second at 2, send 2 lowers it to 1, and send 3 fires it.
  for (auto it = injections.begin(); it != injections.end(); ++it) {
    if (it->target != nullptr && it->target != receiver) continue;
    if (--it->remaining > 0) continue;
    // Copied before the erase, which destroys the injection the iterator points at.
    RaiseSpec spec = it->spec;
    injections.erase(it);
    // Dropping an emptied selector keeps gInjections.empty() true once nothing is armed, which is
    // the quick way out in dueInjection().
    if (injections.empty()) gInjections.erase(armed);
    return spec;
  }
  return std::nullopt;
}

// The unrecognised-selector exception, autoreleased.
NSExceptionRef unrecognisedSelectorException(PlatformObject* receiver, const char* selector) {
  // A class object is named by the class it represents and gets "+[" and "class"; its isa would
  // name the metaclass instead.
  auto* cls = dynamic_cast<ClassObject*>(receiver);
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(receiver));
  std::string reason =
      std::string(cls ? "+[" : "-[") + (cls ? cls->represents->name : receiver->isa->name) + " " +
      selector + "]: unrecognized selector sent to " + (cls ? "class " : "instance ") + address;
  RaiseSpec spec;
  spec.name = "NSInvalidArgumentException";
  spec.reason = reason;
  return makeException(spec);
}

}  // namespace

// The walk ends at a root class, whose superclass is null, so a null argument matches nothing.
bool Class::isKindOf(const Class* other) const {
  for (const Class* c = this; c != nullptr; c = c->superclass) {
    if (c == other) return true;
  }
  return false;
}

bool Class::respondsToInstanceSelector(const std::string& selector) const {
  for (const Class* c = this; c != nullptr; c = c->superclass) {
    for (const std::string& s : c->instanceSelectors) {
      if (s == selector) return true;
    }
  }
  return false;
}

// Uses find() rather than operator[], which would leave a null entry in the registry for
// resetObjects() to dereference.
Class* classNamed(const std::string& name) {
  auto it = classRegistry().find(name);
  return it == classRegistry().end() ? nullptr : it->second.get();
}

Class* defineClass(const std::string& name, Class* superclass,
                   std::vector<std::string> instanceSelectors) {
  // The first definition of a name wins: a later call returns the existing class and ignores the
  // superclass and selectors passed with it.
  auto& slot = classRegistry()[name];
  if (!slot) {
    slot = std::make_unique<Class>();
    slot->name = name;
    slot->superclass = superclass;
    slot->instanceSelectors = std::move(instanceSelectors);
    // The class object needs the address of its Class, so the slot is filled first. Making it
    // permanent takes back the count its constructor added, so defining a class leaves
    // liveObjectCount() unchanged.
    slot->object = new ClassObject(slot.get());
    makePermanent(slot->object);
  }
  return slot.get();
}

// Takes instance messages only; what a class object responds to comes from the class method maps
// in ClassObject::respondsTo().
std::vector<std::string> seamSelectors(const std::string& receiverClass,
                                       std::vector<std::string> others) {
  std::vector<std::string> selectors;
  for (const PlatformSeamMessage& message : kPlatformSeamMessages) {
    if (message.receiver == PlatformReceiverKind::kInstance &&
        receiverClass == message.receiverClass)
      selectors.push_back(message.selector);
  }
  selectors.insert(selectors.end(), others.begin(), others.end());
  return selectors;
}

// Stays out of the registry, where resetObjects() expects every class to have a class object.
Class* metaClass() {
  // Made by hand: the class of class objects has no class object of its own.
  static Class* meta = [] {
    auto* c = new Class;
    c->name = "Class";
    c->instanceSelectors = {"respondsToSelector:", "description"};
    return c;
  }();
  return meta;
}

// Every object answers class, the root class's instance method, though the seam
// sends it only to a class object.
Class* objectClass() {
  static Class* c =
      defineClass("NSObject", nullptr, seamSelectors("NSObject", {"description", "class"}));
  return c;
}

ClassObject::ClassObject(Class* represented)
    : PlatformClass(metaClass()), represents(represented) {}

std::string ClassObject::description() const { return represents->name; }

// Class methods are inherited, so the walk covers the superclasses, both built-in and added
// methods. The metaclass's instance selectors are not consulted.
bool ClassObject::respondsTo(const std::string& selector) const {
  for (const Class* c = represents; c != nullptr; c = c->superclass) {
    if (c->classMethods.count(selector) != 0 || c->addedClassMethods.count(selector) != 0) {
      return true;
    }
  }
  return false;
}

void retain(PlatformObject* object) {
  if (object != nullptr && !object->permanent) ++object->retainCount;
}

// An object starts with a count of 1 that belongs to its maker, so one release without any retain
// destroys it.
void release(PlatformObject* object) {
  if (object == nullptr || object->permanent) return;
  if (--object->retainCount <= 0) delete object;
}

// Does not retain: the pool takes over a reference the caller already holds. An exception from
// makeException() enters with count 1 and dies at the drain unless someone retains it.
void autorelease(PlatformObject* object) {
  if (object != nullptr && !object->permanent) gPool.push_back(object);
}

void drainPool() {
  // Releasing may free objects that autorelease others in turn: drain until empty.
  while (!gPool.empty()) {
    std::vector<PlatformObject*> batch;
    // The swap leaves gPool empty before anything is released, so a destructor that autoreleases
    // appends to gPool and not to the vector being iterated; the outer loop then picks up the new
    // entries.
    batch.swap(gPool);
    for (PlatformObject* object : batch) release(object);
  }
}

int32_t liveObjectCount() { return gLiveObjects.load(); }

void makePermanent(PlatformObject* object) {
  if (object != nullptr && !object->permanent) {
    object->permanent = true;
    --gLiveObjects;
  }
}

// Switches off both the receivers' logs and the record of sends, but injections still count down
// and fire.
void setMessageLogging(bool enabled) { gMessageLogging = enabled; }

bool messageLogging() { return gMessageLogging; }

namespace {

// Null means that nothing is due, so an injection that raises nil has to be answered with the
// marker; makeException() would return null for it and the raise would be lost.
NSObjectRef dueInjection(PlatformObject* receiver, const char* selector) {
  if (gInjections.empty()) return nullptr;
  std::optional<RaiseSpec> spec = takeDueInjection(receiver, selector);
  if (!spec) return nullptr;
  return spec->kind == RaiseKind::NilObject ? nilRaiseMarker() : makeException(*spec);
}

// The number is raised before use, so the first recorded message is 1 and a gSequence of 0 means
// none yet.
void logMessage(PlatformObject* receiver, const char* selector, std::string arguments) {
  receiver->messages.push_back({selector, std::move(arguments), ++gSequence});
  gSends.push_back({selector, receiver});
}

}  // namespace

// The message is logged before injections are looked up, so a send that ends in a raise is still
// on record.
NSObjectRef receive(PlatformObject* receiver, const char* selector, const std::string& arguments) {
  if (receiver == nullptr) return nullptr;
  if (gMessageLogging) logMessage(receiver, selector, arguments);
  return dueInjection(receiver, selector);
}

NSObjectRef receive(PlatformObject* receiver, const char* selector) {
  if (receiver == nullptr) return nullptr;
  if (gMessageLogging) logMessage(receiver, selector, std::string());
  return dueInjection(receiver, selector);
}

// Takes no sequence number: the send shows up in receiversOf() and allSelectorsSent(), but not in
// messageLog().
NSObjectRef receiveUnlogged(PlatformObject* receiver, const char* selector) {
  if (receiver == nullptr) return nullptr;
  if (gMessageLogging) gSends.push_back({selector, receiver});
  return dueInjection(receiver, selector);
}

// Recognised by its address alone, hence one permanent object for the whole process; raiseDue()
// swaps it for nil, so it is never thrown itself.
NSObjectRef nilRaiseMarker() {
  static PlatformObject* marker = [] {
    auto* object = new PlatformObject(objectClass());
    makePermanent(object);
    return object;
  }();
  return marker;
}

void raiseDue(NSObjectRef due) { PlatformExceptionThrow(due == nilRaiseMarker() ? nullptr : due); }

[[noreturn]] void raiseUnrecognised(PlatformObject* receiver, const char* selector) {
  // The exception is made, and its text destroyed, before the raise.
  PlatformExceptionThrow(unrecognisedSelectorException(receiver, selector));
}

std::string formatBool(PlatformBOOL value) { return std::to_string(static_cast<int>(value)); }

// Writes the shortest text that reads back as the same float, whatever the locale: 0.1f gives
// "0.1" and 100.0f gives "100". to_chars adds no terminator, so the end comes from result.ptr.
std::string formatFloat(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// For example "(0,0,800.5,600)". There is no space inside, since formatArguments() separates
// arguments by a space.
std::string formatRect(const PlatformRect& rect) {
  return "(" + formatFloat(rect.x) + "," + formatFloat(rect.y) + "," + formatFloat(rect.width) +
         "," + formatFloat(rect.height) + ")";
}

std::string formatObject(const PlatformObject* object) {
  return object == nullptr ? "nil" : object->description();
}

std::string formatUInteger(PlatformUInteger value) {
  char buffer[16];
  return FormatMask(buffer, value);
}

std::string formatSelector(SELRef selector) { return selectorName(selector); }

// ---- Control: injections, logs, counts ----

void raiseOnSend(NSObjectRef target, const std::string& selector, const RaiseSpec& spec, int nth) {
  // With nth 3, two matching sends pass and the third raises; anything below 1 counts as 1. The
  // target is not retained.
  gInjections[selector].push_back({++gInjectionsArmed, target, spec, nth < 1 ? 1 : nth});
}

// Forgets the record of sends too, while the objects' own message logs and both running counters
// stay as they are.
void clearInjections() {
  gInjections.clear();
  gSends.clear();
}

std::vector<ArmedInjection> armedInjections() {
  std::vector<std::pair<uint64_t, ArmedInjection>> byOrder;
  for (const auto& [selector, injections] : gInjections) {
    for (const Injection& injection : injections)
      byOrder.push_back({injection.armed, {injection.target, selector}});
  }
  // The arming numbers are unique, so comparing them alone gives a definite order.
  std::sort(byOrder.begin(), byOrder.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ArmedInjection> armed;
  for (auto& [order, injection] : byOrder) armed.push_back(std::move(injection));
  return armed;
}

// One entry per send in the order sent, so an object that received the selector twice appears
// twice.
std::vector<NSObjectRef> receiversOf(const std::string& selector) {
  std::vector<NSObjectRef> receivers;
  for (const Send& send : gSends) {
    if (send.selector == selector) receivers.push_back(send.receiver);
  }
  return receivers;
}

std::vector<std::string> allSelectorsSent() {
  std::vector<std::string> selectors;
  for (const Send& send : gSends) selectors.push_back(send.selector);
  return selectors;
}

std::vector<Message> messageLog(NSObjectRef object) {
  std::vector<Message> log;
  if (object == nullptr) return log;
  for (const MessageRecord& record : object->messages) {
    log.push_back({record.selector, record.arguments, record.sequence});
  }
  return log;
}

// A caller can note this number and later tell newer messages by their higher sequence.
uint64_t lastMessageSequence() { return gSequence; }

// Clears the object's own log only; its sends stay in the record that receiversOf() reads.
void clearMessageLog(NSObjectRef object) {
  if (object != nullptr) object->messages.clear();
}

std::vector<std::string> selectorsSent(NSObjectRef object) {
  std::vector<std::string> selectors;
  if (object == nullptr) return selectors;
  for (const MessageRecord& record : object->messages) selectors.push_back(record.selector);
  return selectors;
}

void drainAutoreleasePool() { drainPool(); }

void resetObjects() {
  // Goes before the drain, because injections and sends hold bare pointers to objects the drain
  // may destroy.
  clearInjections();
  drainPool();
  // Classes stay defined with their built-in class methods, since the static pointers to them
  // remain in use; only what was added or logged at run time goes.
  for (auto& [name, cls] : classRegistry()) {
    cls->addedClassMethods.clear();
    cls->object->messages.clear();
  }
}

}  // namespace platform_control

PlatformObject::PlatformObject(platform_control::Class* cls) : isa(cls) {
  ++platform_control::gLiveObjects;
}

PlatformObject::~PlatformObject() {
  if (!permanent) --platform_control::gLiveObjects;
}

// Gives text such as "<ForeignThrowable: 0x...>". The fixed buffer holds just the address part, so
// a class name of any length fits.
std::string PlatformObject::description() const {
  char text[64];
  std::snprintf(text, sizeof text, ": %p>", static_cast<const void*>(this));
  return "<" + isa->name + text;
}

bool PlatformObject::respondsTo(const std::string& selector) const {
  return isa->respondsToInstanceSelector(selector);
}
