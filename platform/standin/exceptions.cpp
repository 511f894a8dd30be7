// NSException, the objects the stand-in raises, and the exception runtime built on
// C++ unwinding: a raised object travels in a private C++ exception to the
// innermost frame of its thread.
#include <cstdio>
#include <cstdlib>

#include "platform/control.h"
#include "platform/standin/internal.h"
#include "platform/standin/strings.h"

namespace platform_control {
namespace {

// What carries a raised object from PlatformExceptionThrow to its frame. The
// object is retained while in flight; the frame hands it on autoreleased.
struct RaisedObject {
  PlatformObject* object;
};

thread_local int tFrameDepth = 0;

struct FrameScope {
  FrameScope() { ++tFrameDepth; }
  ~FrameScope() { --tFrameDepth; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
};

void defaultUncaughtHandler(NSObjectRef object) {
  std::fprintf(stderr, "*** Terminating app due to uncaught exception '%s', reason: '%s'\n",
               exceptionName(object).c_str(), exceptionReason(object).c_str());
  std::abort();
}

UncaughtHandler gUncaughtHandler = defaultUncaughtHandler;

Class* subclassedExceptionClass() {
  static Class* c = defineClass("NSSubclassedTestException", nsExceptionClass());
  return c;
}

Class* foreignClass() {
  static Class* c = defineClass("ForeignThrowable", objectClass());
  return c;
}

ExceptionObject* asException(NSObjectRef object) { return dynamic_cast<ExceptionObject*>(object); }

// The receiver as an NSException after logging the message; raises unrecognised
// selector for any other object.
ExceptionObject* exceptionReceiving(NSExceptionRef receiver, const char* selector) {
  if (!send(receiver, selector)) return nullptr;
  ExceptionObject* exception = asException(receiver);
  if (exception == nullptr) raiseUnrecognised(receiver, selector);
  return exception;
}

}  // namespace

ExceptionObject::ExceptionObject(Class* cls, PlatformObject* name, PlatformObject* reason,
                                 PlatformObject* userInfo)
    : PlatformException(cls), name(name), reason(reason), userInfo(userInfo) {}

ExceptionObject::~ExceptionObject() {
  release(name);
  release(reason);
  release(userInfo);
}

std::string ExceptionObject::description() const { return formatObject(reason); }

Class* nsExceptionClass() {
  static Class* c =
      defineClass("NSException", objectClass(), {"name", "reason", "userInfo"});
  return c;
}

Class* dictionaryClass() {
  static Class* c = defineClass("NSDictionary", objectClass());
  return c;
}

NSExceptionRef makeException(const RaiseSpec& spec) {
  PlatformObject* object = nullptr;
  if (spec.kind == RaiseKind::Foreign) {
    object = new PlatformObject(foreignClass());
  } else {
    Class* cls = spec.kind == RaiseKind::Subclass ? subclassedExceptionClass() : nsExceptionClass();
    PlatformObject* userInfo =
        spec.userInfo ? new DictionaryObject(dictionaryClass(), *spec.userInfo) : nullptr;
    object = new ExceptionObject(cls, newStringUTF8(spec.name), newStringUTF8(spec.reason),
                                 userInfo);
  }
  autorelease(object);
  return refTo<NSExceptionRef>(object);
}

bool isForeignObject(NSObjectRef object) {
  return object != nullptr && object->isa->isKindOf(foreignClass());
}

std::string exceptionName(NSObjectRef exception) {
  ExceptionObject* e = asException(exception);
  return e ? formatObject(e->name) : "";
}

std::string exceptionReason(NSObjectRef exception) {
  ExceptionObject* e = asException(exception);
  return e ? formatObject(e->reason) : "";
}

void setUncaughtHandler(UncaughtHandler handler) {
  gUncaughtHandler = handler ? handler : defaultUncaughtHandler;
}

NSClassRef exceptionClass() { return refTo<NSClassRef>(nsExceptionClass()->object); }

}  // namespace platform_control

using namespace platform_control;

extern "C" {

NSClassRef NSException_class(void) { return refTo<NSClassRef>(nsExceptionClass()->object); }

NSStringRef NSException_name(NSExceptionRef exception) {
  ExceptionObject* e = exceptionReceiving(exception, "name");
  return e ? refTo<NSStringRef>(e->name) : nullptr;
}

NSStringRef NSException_reason(NSExceptionRef exception) {
  ExceptionObject* e = exceptionReceiving(exception, "reason");
  return e ? refTo<NSStringRef>(e->reason) : nullptr;
}

NSObjectRef NSException_userInfo(NSExceptionRef exception) {
  ExceptionObject* e = exceptionReceiving(exception, "userInfo");
  return e ? e->userInfo : nullptr;
}

NSObjectRef PlatformExceptionTry(void (*body)(void* context), void* context) {
  FrameScope frame;
  try {
    body(context);
  } catch (const RaisedObject& raised) {
    autorelease(raised.object);
    return raised.object;
  }
  return nullptr;
}

PlatformBOOL PlatformExceptionMatch(NSClassRef cls, NSObjectRef object) {
  auto* classObject = dynamic_cast<ClassObject*>(cls);
  if (classObject == nullptr || object == nullptr) return 0;
  return object->isa->isKindOf(classObject->represents) ? 1 : 0;
}

void PlatformExceptionThrow(NSObjectRef object) {
  if (tFrameDepth == 0) {
    gUncaughtHandler(object);
    std::abort();  // a handler that returns cannot resume the raise
  }
  retain(object);
  throw RaisedObject{object};
}

}  // extern "C"
