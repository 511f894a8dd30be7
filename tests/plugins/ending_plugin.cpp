// Tiny plugins that end badly, for hostsim's bad-input tests: each is this file
// built with one ENDING_... macro defined, the way it ends. The "methods" plugin registers
// global methods that end each way when called; the others end that way in
// REALPluginMain (or while the library loads).
#include <unistd.h>

#include <cstdlib>

#include "plugin/rb_records.h"

namespace {

volatile int* gNowhere = nullptr;
volatile int gForever = 1;     // read on every turn: the loop is never dropped
volatile int gDepthLimit = 0;  // no limit, though the compiler cannot know it

[[maybe_unused]] void Crash() { *gNowhere = 1; }

// Each frame keeps a buffer the next one reads, so no call becomes a jump.
[[maybe_unused]] __attribute__((noinline)) int Overflow(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (gDepthLimit != 0 && depth >= gDepthLimit) return 0;
  return Overflow(depth + 1) + frame[0];
}

[[maybe_unused]] void Loop() {
  while (gForever != 0) {
  }
}

#if defined(ENDING_CRASH_AT_LOAD)
struct CrashWhenLoaded {
  CrashWhenLoaded() { Crash(); }
} gCrashWhenLoaded;
#endif

#if defined(ENDING_METHODS)
void CrashMethod() { Crash(); }
void ExitMethod() { std::exit(7); }
void LoopMethod() { Loop(); }
void FineMethod() {}

REALmethodDefinition gMethods[] = {
    {reinterpret_cast<REALproc>(CrashMethod), nullptr, "CrashQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ExitMethod), nullptr, "ExitQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(LoopMethod), nullptr, "LoopQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(FineMethod), nullptr, "FineQVR()", 0, 0, nullptr},
};
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) void REALPluginMain(REALResolver resolver) {
#if defined(ENDING_CRASH)
  Crash();
#elif defined(ENDING_OVERFLOW)
  Overflow(0);
#elif defined(ENDING_EXIT)
  std::exit(0);
#elif defined(ENDING_UNDERSCORE_EXIT)
  _exit(5);
#elif defined(ENDING_LOOP)
  Loop();
#elif defined(ENDING_ABORT)
  std::abort();
#elif defined(ENDING_METHODS)
  auto registerMethod =
      reinterpret_cast<void (*)(REALmethodDefinition*)>(resolver("PluginRegisterMethod"));
  for (REALmethodDefinition& method : gMethods) registerMethod(&method);
#endif
  (void)resolver;
}
