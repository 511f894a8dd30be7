// NSException, the objects the stand-in raises, and the exception runtime as the
// 32-bit Intel runtime has it: each thread keeps a stack of frames, each frame a
// jump buffer set on entry, and a raise long-jumps to the innermost one. Nothing
// between the raise and the frame is unwound: no C++ destructor runs on the way.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "platform/control.h"
#include "platform/standin/internal.h"
#include "platform/standin/strings.h"

namespace platform_control {
namespace {

// One exception frame: where a raise lands, and the frame it covers.
struct Frame {
  std::jmp_buf landing;
  Frame* outer;
};

// The innermost frame of this thread, and the object on its way to it. The object
// is retained while in flight; the frame hands it on autoreleased. Both in one
// block of the initial thread-local area, reached with one access: the library
// is loaded with the program, or with the plugin that links it.
struct ThreadFrames {
  Frame* innermost;
  PlatformObject* inFlight;
};
thread_local ThreadFrames tFrames __attribute__((tls_model("initial-exec"))) = {nullptr, nullptr};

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
  static Class* c = defineClass("NSException", objectClass(), seamSelectors("NSException"));
  return c;
}

Class* dictionaryClass() {
  static Class* c = defineClass("NSDictionary", objectClass());
  return c;
}

NSExceptionRef makeException(const RaiseSpec& spec) {
  PlatformObject* object = nullptr;
  if (spec.kind == RaiseKind::NilObject) return nullptr;
  if (spec.kind == RaiseKind::Foreign) {
    object = new PlatformObject(foreignClass());
  } else {
    Class* cls = spec.kind == RaiseKind::Subclass ? subclassedExceptionClass() : nsExceptionClass();
    PlatformObject* userInfo =
        spec.userInfo ? new DictionaryObject(dictionaryClass(), *spec.userInfo) : nullptr;
    object =
        new ExceptionObject(cls, newStringUTF8(spec.name), newStringUTF8(spec.reason), userInfo);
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
  ExceptionObject* e = exceptionReceiving(exception, kSelectorOf<NSException_name>);
  return e ? refTo<NSStringRef>(e->name) : nullptr;
}

NSStringRef NSException_reason(NSExceptionRef exception) {
  ExceptionObject* e = exceptionReceiving(exception, kSelectorOf<NSException_reason>);
  return e ? refTo<NSStringRef>(e->reason) : nullptr;
}

NSObjectRef NSException_userInfo(NSExceptionRef exception) {
  ExceptionObject* e = exceptionReceiving(exception, kSelectorOf<NSException_userInfo>);
  return e ? e->userInfo : nullptr;
}

// Nothing but the frame itself is written between the jump buffer's setting and a
// landing on it, and the landing reads only the thread's in-flight slot.
PlatformBOOL PlatformExceptionTry(void (*body)(void* context), void* context, NSObjectRef* raised) {
  ThreadFrames& thread = tFrames;
  Frame frame;
  frame.outer = thread.innermost;
  thread.innermost = &frame;
  if (setjmp(frame.landing) != 0) {
    // The raise has taken the frame down already. What it carries may be nil.
    PlatformObject* object = thread.inFlight;
    thread.inFlight = nullptr;
    autorelease(object);
    if (raised != nullptr) *raised = object;
    return 1;
  }
  try {
    body(context);
  } catch (...) {
    thread.innermost = frame.outer;  // a C++ exception leaves the frame and unwinds on
    throw;
  }
  thread.innermost = frame.outer;
  if (raised != nullptr) *raised = nullptr;
  return 0;
}

PlatformBOOL PlatformExceptionMatch(NSClassRef cls, NSObjectRef object) {
  auto* classObject = dynamic_cast<ClassObject*>(cls);
  if (classObject == nullptr || object == nullptr) return 0;
  return object->isa->isKindOf(classObject->represents) ? 1 : 0;
}

void PlatformExceptionThrow(NSObjectRef object) {
  ThreadFrames& thread = tFrames;
  Frame* frame = thread.innermost;
  if (frame == nullptr) {
    gUncaughtHandler(object);
    std::abort();  // a handler that returns cannot resume the raise
  }
  retain(object);
  thread.innermost = frame->outer;
  thread.inFlight = object;
  std::longjmp(frame->landing, 1);
}

}  // extern "C"
