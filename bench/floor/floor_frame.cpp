// The floor under the call guard: the leanest guarded call that today's layering
// allows, built with the flags the system's library is built with. A function the
// host calls runs the platform's exception frame out of line (PlatformExceptionTry,
// with its "raised" out-parameter), the frame calls the body back, and the body
// does the bare work: the host's property read through a pointer bound before,
// and the message. What is raised goes to a handler out of line. There is no
// CocoaInit, no lookup rule and no neutral result: what is left is what any frame
// of this shape costs, and the guard's own cost is measured against it.
#include "bench/floor/floor_frame.h"

namespace {

GetPropValueFn gGetPropValue = nullptr;

struct FloorCall {
  REALobject window;
  PlatformUInteger result;
};

void FloorBody(void* context) {
  auto* call = static_cast<FloorCall*>(context);
  int32_t handle = 0;
  gGetPropValue(call->window, "Handle", &handle);
  call->result = NSWindow_styleMask(reinterpret_cast<NSWindowRef>(static_cast<intptr_t>(handle)));
}

__attribute__((noinline)) void FloorCaught(NSObjectRef raised) { PlatformExceptionThrow(raised); }

}  // namespace

extern "C" {

void FloorBind(GetPropValueFn getPropValue) { gGetPropValue = getPropValue; }

PlatformUInteger FloorGuardedStyleMask(REALobject window) {
  FloorCall call{window, 0};
  NSObjectRef raised;
  if (PlatformExceptionTry(FloorBody, &call, &raised)) FloorCaught(raised);
  return call.result;
}

}  // extern "C"
