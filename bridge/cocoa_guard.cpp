// The call guard and the exception bridge to the host.
#include "bridge/cocoa_guard.h"

#include "bridge/host_entry.h"

namespace {

// The three answers that make up the log line, nil until each has been had.
struct ExceptionText {
  NSExceptionRef exception;
  NSStringRef name;
  NSStringRef reason;
  NSObjectRef userInfo;
};

void ReadExceptionText(void* context) {
  auto* text = static_cast<ExceptionText*>(context);
  text->name = NSException_name(text->exception);
  text->reason = NSException_reason(text->exception);
  text->userInfo = NSException_userInfo(text->exception);
}

// The log line; its %@ arguments are sent description, which may raise.
void WriteExceptionText(void* context) {
  auto* text = static_cast<ExceptionText*>(context);
  PlatformLog("A %@: %@, Info: %@\n", text->name, text->reason, text->userInfo);
}

struct HostExceptionRequest {
  NSExceptionRef exception;
  REALobject hostException;
};

// Without the companion part's NewNSExceptionQVR: there is no host object to raise.
void MakeHostException(void* context) {
  auto* request = static_cast<HostExceptionRequest*>(context);
  if (!NSObject_respondsToSelector(PlatformAsObject(NSException_class()),
                                   PlatformSelector(kSelectorOf<NSException_NewNSExceptionQVR>))) {
    return;
  }
  request->hostException =
      static_cast<REALobject>(NSException_NewNSExceptionQVR(request->exception));
}

}  // namespace

NSObjectRef cocoa_init::instances = nullptr;
bool cocoa_init::exceptionsInitialized = false;
bool cocoa_init::ready = false;

extern "C" {

void CocoaInit(void) {
  using namespace cocoa_init;
  if (instances == nullptr &&
      NSObject_respondsToSelector(
          PlatformAsObject(NSException_class()),
          PlatformSelector(kSelectorOf<NSException_GetInstancesDictionaryQVR>))) {
    instances = NSException_GetInstancesDictionaryQVR();
  }
  if (!exceptionsInitialized &&
      NSObject_respondsToSelector(
          PlatformAsObject(NSException_class()),
          PlatformSelector(kSelectorOf<NSException_PrepareNSExceptionQVR>))) {
    NSException_PrepareNSExceptionQVR();
    exceptionsInitialized = true;
  }
  ready = instances != nullptr && exceptionsInitialized;
}

// Runs outside the guard's frame, so each of its steps (the reads, the log line,
// the companion call) runs in a frame of its own: whatever one raises in turn is
// dropped there and the bridge goes on. The line is logged with nil for any
// answer not had; a log step that raises writes no line.
void RaiseNSExceptionQVR(NSExceptionRef exception) {
  ExceptionText text{exception, nullptr, nullptr, nullptr};
  PlatformExceptionTry(ReadExceptionText, &text, nullptr);
  PlatformExceptionTry(WriteExceptionText, &text, nullptr);

  HostExceptionRequest request{exception, nullptr};
  PlatformExceptionTry(MakeHostException, &request, nullptr);
  if (request.hostException == nullptr) return;
  REALRaiseException(request.hostException);
  REALUnlockObject(request.hostException);
}

}  // extern "C"

void CocoaGuardCaught(NSObjectRef raised) {
  if (PlatformExceptionMatch(NSException_class(), raised)) {
    RaiseNSExceptionQVR(PlatformMatchedException(raised));
    return;
  }
  PlatformExceptionThrow(raised);
}
