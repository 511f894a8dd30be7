// The companion plugin part, as a host that has it loaded provides it: three class
// methods on NSException. It turns an NSException into a host exception object.
#include "host/host_internal.h"
#include "platform/control.h"

namespace hostsim {

namespace {

const char* const kSelectors[] = {"GetInstancesDictionaryQVR", "PrepareNSExceptionQVR",
                                  "NewNSExceptionQVR:"};

// Any live object serves as the instances dictionary; nothing reads it. The
// NSException class object lives as long as the process.
NSObjectRef GetInstancesDictionary(NSObjectRef) {
  return PlatformAsObject(platform_control::exceptionClass());
}

NSObjectRef Prepare(NSObjectRef) { return nullptr; }

// A host exception with the NSException's name and reason, carrying one
// reference for the sender.
NSObjectRef NewException(NSObjectRef nsException) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  HostException* exception = host->objects().make<HostException>();
  exception->name = platform_control::exceptionName(nsException);
  exception->reason = platform_control::exceptionReason(nsException);
  return reinterpret_cast<NSObjectRef>(AsHandle(exception));
}

NSObjectRef AnswerNil(NSObjectRef) { return nullptr; }

}  // namespace

void InstallCompanion(HostOptions::Companion mode) {
  if (mode == HostOptions::Companion::Off) return;
  bool nil = mode == HostOptions::Companion::Nil;
  NSClassRef cls = platform_control::exceptionClass();
  platform_control::addClassMethod(cls, kSelectors[0], nil ? AnswerNil : GetInstancesDictionary);
  platform_control::addClassMethod(cls, kSelectors[1], Prepare);
  platform_control::addClassMethod(cls, kSelectors[2], nil ? AnswerNil : NewException);
}

void RemoveCompanion() {
  NSClassRef cls = platform_control::exceptionClass();
  for (const char* selector : kSelectors) platform_control::removeClassMethod(cls, selector);
}

}  // namespace hostsim
