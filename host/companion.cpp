// The companion plugin part, as a host that has it loaded provides it: three class
// methods on NSException. It turns an NSException into a host exception object.
#include "host/host_internal.h"
#include "platform/standin/control.h"

namespace hostsim {

namespace {

const char* const kSelectors[] = {"GetInstancesDictionaryQVR", "PrepareNSExceptionQVR",
                                  "NewNSExceptionQVR:"};

// Any live object serves as the instances dictionary; nothing reads it. The
// NSException class object lives as long as the process.
NSObjectRef GetInstancesDictionary(NSObjectRef) { return standin::exceptionClass(); }

NSObjectRef Prepare(NSObjectRef) { return nullptr; }

// A host exception with the NSException's name and reason, carrying one
// reference for the sender.
NSObjectRef NewException(NSObjectRef nsException) {
  Host* host = Host::current();
  if (host == nullptr) return nullptr;
  HostException* exception = host->objects().make<HostException>();
  exception->name = standin::exceptionName(nsException);
  exception->reason = standin::exceptionReason(nsException);
  return reinterpret_cast<NSObjectRef>(AsHandle(exception));
}

NSObjectRef AnswerNil(NSObjectRef) { return nullptr; }

}  // namespace

void InstallCompanion(HostOptions::Companion mode) {
  if (mode == HostOptions::Companion::Off) return;
  bool nil = mode == HostOptions::Companion::Nil;
  NSClassRef cls = standin::exceptionClass();
  standin::addClassMethod(cls, kSelectors[0], nil ? AnswerNil : GetInstancesDictionary);
  standin::addClassMethod(cls, kSelectors[1], Prepare);
  standin::addClassMethod(cls, kSelectors[2], nil ? AnswerNil : NewException);
}

void RemoveCompanion() {
  NSClassRef cls = standin::exceptionClass();
  for (const char* selector : kSelectors) standin::removeClassMethod(cls, selector);
}

}  // namespace hostsim
