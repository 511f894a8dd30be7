// Foundation: selectors, respondsToSelector:, autorelease, class methods added at
// run time (the companion part's three messages), NSLog and the system log,
// strings and file URLs.
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/control.h"
#include "platform/standin/internal.h"
#include "platform/standin/strings.h"

// A selector is the address of its record. PlatformSelector makes one record for each name, so
// selectors made there can be compared as pointers.
struct PlatformSelectorRecord {
  std::string name;
};
using SelectorRecord = PlatformSelectorRecord;

namespace platform_control {
namespace {

std::vector<std::string> gSystemLog;
bool gSystemLogEcho = true;

// Sends a class message to NSException and runs the class method added for it;
// raises unrecognised selector when no class method answers it.
template <typename... Args>
NSObjectRef sendAddedClassMethod(const char* selector, NSObjectRef argument,
                                 const Args&... logged) {
  auto* cls = static_cast<ClassObject*>(nsExceptionClass()->object);
  // The send comes before the lookup, so the message is logged, and an injected exception can be
  // raised, even when no method was added.
  send(cls, selector, logged...);
  // The search starts at the class and climbs, so a method added to a subclass hides one added to
  // its superclass.
  for (const Class* c = cls->represents; c != nullptr; c = c->superclass) {
    auto it = c->addedClassMethods.find(selector);
    if (it != c->addedClassMethods.end()) return it->second(argument);
  }
  // Does not return, which is why no value follows.
  raiseUnrecognised(cls, selector);
}

// ---- printf-like formatting with %@ ----

template <typename T>
std::string formatOne(const std::string& spec, T value) {
  // The first pass only measures. For "%d" and 42 it answers 2; the buffer then gets 3 bytes to
  // hold the terminator, and is cut back to 2 after the second pass.
  int size = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (size < 0) return "";
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), spec.c_str(), value);
  text.resize(static_cast<size_t>(size));
  return text;
}

// One conversion whose spec (flags, width, precision, length) is already read. An
// object is sent description first; when that send is to raise, the object to
// raise goes to *raised and the conversion gives nothing.
std::string formatConversion(const std::string& spec, const std::string& length, char conversion,
                             va_list& args, NSObjectRef* raised) {
  switch (conversion) {
    case '@': {
      // The object is taken from the list before the send, and a nil one raises nothing:
      // receiveUnlogged answers null for it and the text becomes "(null)".
      PlatformObject* object = va_arg(args, PlatformObject*);
      *raised = receiveUnlogged(object, "description");
      return *raised != nullptr ? std::string() : formatObjectForLog(object);
    }
    case 'd':
    case 'i':
      // The length modifier decides the type read from the argument list; a wrong size would
      // misread this argument and those after it. "h" and "hh" fall through to int, since shorter
      // integers are promoted when passed.
      if (length == "ll" || length == "q" || length == "j")
        return formatOne(spec, va_arg(args, long long));
      if (length == "l" || length == "z" || length == "t")
        return formatOne(spec, va_arg(args, long));
      return formatOne(spec, va_arg(args, int));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (length == "ll" || length == "q" || length == "j")
        return formatOne(spec, va_arg(args, unsigned long long));
      if (length == "l" || length == "z" || length == "t")
        return formatOne(spec, va_arg(args, unsigned long));
      return formatOne(spec, va_arg(args, unsigned int));
    case 'c':
      return formatOne(spec, va_arg(args, int));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      // A float arrives promoted to double, so only "L" needs a type of its own.
      if (length == "L") return formatOne(spec, va_arg(args, long double));
      return formatOne(spec, va_arg(args, double));
    case 's': {
      const char* text = va_arg(args, const char*);
      return text ? formatOne(spec, text) : "(null)";
    }
    case 'p':
      return formatOne(spec, va_arg(args, void*));
    // The pointer is still taken from the list, so that the conversions after it read their own
    // arguments.
    case 'n':
      (void)va_arg(args, void*);
      return "";  // writes nothing back
    default:
      // An unknown conversion is copied into the text as written and takes no argument.
      return spec;
  }
}

// The entry, up to the first description send that is to raise (*raised).
std::string formatLog(const char* format, va_list& args, NSObjectRef* raised) {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    std::string spec = "%";
    ++p;
    while (*p != '\0' && std::string("-+ #0'").find(*p) != std::string::npos) spec += *p++;
    // Both passes accept either '*' or digits. Without a '.' the second pass ends at once and the
    // spec has no precision.
    for (int part = 0; part < 2; ++part) {  // width, then precision after '.'
      if (part == 1) {
        if (*p != '.') break;
        spec += *p++;
      }
      if (*p == '*') {
        // The star is replaced by its number, so formatOne passes a single value: "%*d" with 5 and
        // 42 becomes "%5d" and gives three spaces and "42". A negative width gives the '-' flag,
        // as printf has it.
        spec += std::to_string(va_arg(args, int));
        ++p;
      }
      while (*p >= '0' && *p <= '9') spec += *p++;
    }
    std::string length;
    while (*p != '\0' && std::string("hlLqzjt").find(*p) != std::string::npos) length += *p++;
    // The format ended inside a conversion: "50%" gives "50". Leaving here also keeps the loop's
    // ++p from stepping past the terminator.
    if (*p == '\0') break;
    // For "%-5ld" the spec is "%-5", the length "l" and the conversion 'd'; joined again they are
    // what snprintf receives.
    out += formatConversion(spec + length + *p, length, *p, args, raised);
    // The remaining arguments are not read and their descriptions not sent, as the raise would
    // have cut the formatting short.
    if (*raised != nullptr) break;
  }
  return out;
}

}  // namespace

// The log formats each %@ argument with its description (formatConversion).
std::vector<std::string> logStepSelectors() { return {"description"}; }

std::string formatObjectForLog(const PlatformObject* object) {
  return object == nullptr ? "(null)" : object->description();
}

// ---- Strings and URLs ----

Class* stringClass() {
  static Class* c = defineClass("NSString", objectClass(), {"length"});
  return c;
}

Class* urlClass() {
  static Class* c = defineClass("NSURL", objectClass(), {"path"});
  return c;
}

// The caller owns the new object; makeString is the variant that hands it to the autorelease pool.
StringObject* newString(std::u16string units) {
  return new StringObject(stringClass(), std::move(units));
}

StringObject* newStringUTF8(const std::string& utf8Text) { return newString(utf16(utf8Text)); }

URLObject* newURL(std::string path) { return new URLObject(urlClass(), std::move(path)); }

// Answers null for null and for an object of another type. The dynamic_cast reads the object's
// type, so the pointer must be to a live PlatformObject.
StringObject* asString(const void* object) {
  return dynamic_cast<StringObject*>(static_cast<PlatformObject*>(const_cast<void*>(object)));
}

URLObject* asURL(const void* object) {
  return dynamic_cast<URLObject*>(static_cast<PlatformObject*>(const_cast<void*>(object)));
}

NSStringRef makeString(const std::string& utf8Text) {
  StringObject* string = newStringUTF8(utf8Text);
  // The result stays valid until the pool is drained; a caller that keeps it longer must retain
  // it.
  autorelease(string);
  return string;
}

std::string stringValue(NSStringRef string) {
  if (string == nullptr) return "";
  StringObject* s = asString(string);
  // An object that is not a StringObject is answered by its description, whereas stringUnits gives
  // empty text for it.
  return s ? utf8(s->units) : string->description();
}

std::u16string stringUnits(NSStringRef string) {
  StringObject* s = asString(string);
  return s ? s->units : std::u16string();
}

// ---- Class methods added at run time ----

void addClassMethod(NSClassRef cls, const std::string& selector, ClassMethodFunction function) {
  if (auto* classObject = dynamic_cast<ClassObject*>(cls)) {
    // Adding the same selector again replaces the earlier function. A reference that is null or
    // not a class object is ignored.
    classObject->represents->addedClassMethods[selector] = function;
  }
}

void removeClassMethod(NSClassRef cls, const std::string& selector) {
  if (auto* classObject = dynamic_cast<ClassObject*>(cls)) {
    // Removes the method from this class alone; one added to a superclass still answers the
    // selector afterwards.
    classObject->represents->addedClassMethods.erase(selector);
  }
}

// ---- The system log ----

std::vector<std::string> systemLog() { return gSystemLog; }
void clearSystemLog() { gSystemLog.clear(); }
void setSystemLogEcho(bool toStderr) { gSystemLogEcho = toStderr; }

const char* selectorName(SELRef selector) { return selector ? selector->name.c_str() : ""; }

void resetFoundation() {
  gSystemLog.clear();
  // The empty string is permanent and shared, so its log would otherwise carry over from one use
  // to the next.
  NSString_empty()->messages.clear();
  urlClass()->object->messages.clear();
}

void reset() {
  resetAppKit();
  resetFoundation();
  resetObjects();
  setVolumeRootsAnswerAParent(false);
}

}  // namespace platform_control

std::string StringObject::description() const { return platform_control::utf8(units); }

std::string URLObject::description() const { return "file://" + path; }

using namespace platform_control;

extern "C" {

SELRef PlatformSelector(const char* name) {
  static std::mutex mutex;
  static auto* selectors = new std::map<std::string, std::unique_ptr<SelectorRecord>>;
  std::lock_guard<std::mutex> lock(mutex);
  // A null name shares the record of the empty name. The map owns each record through a pointer
  // and is never destroyed, so a selector stays valid until the process ends. The lock covers both
  // lookup and insertion.
  auto& slot = (*selectors)[name ? name : ""];
  if (!slot) slot.reset(new SelectorRecord{name ? name : ""});
  return slot.get();
}

PlatformBOOL NSObject_respondsToSelector(NSObjectRef receiver, SELRef selector) {
  if (!send(receiver, kSelectorOf<NSObject_respondsToSelector>, selector)) return 0;
  // The call is virtual: a class object looks through its class methods, any other object through
  // its class's instance selectors.
  return receiver->respondsTo(selectorName(selector)) ? 1 : 0;
}

NSObjectRef NSObject_retain(NSObjectRef object) {
  if (!send(object, kSelectorOf<NSObject_retain>)) return nullptr;
  retain(object);
  return object;
}

void NSObject_release(NSObjectRef object) {
  // The message is recorded first, because the release may delete the object.
  if (send(object, kSelectorOf<NSObject_release>)) release(object);
}

NSObjectRef NSObject_autorelease(NSObjectRef object) {
  if (!send(object, kSelectorOf<NSObject_autorelease>)) return nullptr;
  autorelease(object);
  return object;
}

NSObjectRef NSException_GetInstancesDictionaryQVR(void) {
  return sendAddedClassMethod(kSelectorOf<NSException_GetInstancesDictionaryQVR>, nullptr);
}

void NSException_PrepareNSExceptionQVR(void) {
  sendAddedClassMethod(kSelectorOf<NSException_PrepareNSExceptionQVR>, nullptr);
}

void* NSException_NewNSExceptionQVR(NSExceptionRef exception) {
  // The exception is passed twice: first as the argument of the added method, then as the value
  // that goes into the message log.
  return sendAddedClassMethod(kSelectorOf<NSException_NewNSExceptionQVR>, exception, exception);
}

// A description send that raises leaves no entry; the raise comes once the
// entry's text is gone.
void PlatformLog(const char* format, ...) {
  NSObjectRef raised = nullptr;
  {
    va_list args;
    va_start(args, format);
    std::string entry = format ? formatLog(format, args, &raised) : "";
    va_end(args);
    if (raised == nullptr) {
      // One trailing newline is dropped, so an entry is stored without it and the echo, which adds
      // its own, prints no blank line. A null format is logged as an empty entry.
      if (!entry.empty() && entry.back() == '\n') entry.pop_back();
      gSystemLog.push_back(entry);
      if (gSystemLogEcho) std::fprintf(stderr, "%s\n", entry.c_str());
    }
  }
  // The raise can long-jump, which skips C++ destructors. It therefore stands outside the block,
  // after va_end and after the entry has been destroyed.
  if (raised != nullptr) raiseDue(raised);
}

NSStringRef NSString_empty(void) {
  static StringObject* empty = [] {
    StringObject* s = newString(u"");
    // Being permanent, the shared string ignores retain and release and does not count as a live
    // object.
    makePermanent(s);
    return s;
  }();
  return empty;
}

NSURLRef NSURL_fileURLWithPath(NSStringRef path) {
  // The send comes before the null test, so a call with a nil path is still logged and can still
  // raise.
  if (!send(urlClass()->object, kSelectorOf<NSURL_fileURLWithPath>, path) || path == nullptr)
    return nullptr;
  URLObject* url = newURL(stringValue(path));
  autorelease(url);
  return url;
}

}  // extern "C"
