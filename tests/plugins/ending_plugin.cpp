// Tiny plugins that end badly, for hostsim's bad-input tests: each is this file
// built with one ENDING_... macro defined, the way it ends. The "methods" plugin registers
// global methods that end each way when called; the others end that way in
// REALPluginMain (or while the library loads).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/control.h"
#include "platform/platform.h"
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

#if defined(ENDING_CRASH_AT_UNLOAD)
struct CrashWhenUnloaded {
  ~CrashWhenUnloaded() { Crash(); }
} gCrashWhenUnloaded;
#endif

#if defined(ENDING_EXIT_AT_UNLOAD)
struct ExitWhenUnloaded {
  ~ExitWhenUnloaded() { _exit(7); }
} gExitWhenUnloaded;
#endif

#if defined(ENDING_BIG_BSS)
// 64 MiB that take no byte of the file: the ELF check reads a segment's size in
// the file, not in memory.
char gBig[64 << 20];
#endif

#if defined(ENDING_METHODS)
// Every shared writable mapping of the process (the supervisor's page among
// them) written over with the byte.
void ScribbleSharedPages(int byte) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0;
    char mode[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &start, &end, mode) == 3 && std::strcmp(mode, "rw-s") == 0)
      std::memset(reinterpret_cast<void*>(start), byte, end - start);
  }
  std::fclose(maps);
}

void CrashMethod() { Crash(); }
void ExitMethod() { std::exit(7); }
void LoopMethod() { Loop(); }
void FineMethod() {}
void CloseOutputMethod() { close(STDOUT_FILENO); }
void StopMethod() { raise(SIGSTOP); }
void TermMethod() { raise(SIGTERM); }
void KillTermMethod() { kill(getpid(), SIGTERM); }
void IgnorePipeMethod() { signal(SIGPIPE, SIG_IGN); }
void ThrowMethod() { throw std::runtime_error("thrown by ThrowQVR"); }
void ThrowIntMethod() { throw 7; }
// A helper that holds standard output open for a minute.
void ForkMethod() {
  if (fork() == 0) {
    sleep(60);
    _exit(0);
  }
}
// A host exception raised through the host's own entry point, from an exception
// the companion part turned into a host object, then the process ended, in one
// call: the exception's line, printed as it is raised, stays.
REALResolver gResolver = nullptr;
void RaiseThenExitMethod() {
  platform_control::RaiseSpec spec;
  spec.reason = "raised, then the end";
  void* object = NSException_NewNSExceptionQVR(platform_control::makeException(spec));
  reinterpret_cast<void (*)(void*)>(gResolver("RuntimeRaiseException"))(object);
  _exit(0);
}
void ScribbleExitMethod() {
  ScribbleSharedPages(0);
  _exit(0);
}
void ScribbleCrashMethod() {
  ScribbleSharedPages('A');
  Crash();
}

REALmethodDefinition gMethods[] = {
    {reinterpret_cast<REALproc>(CrashMethod), nullptr, "CrashQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ExitMethod), nullptr, "ExitQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(LoopMethod), nullptr, "LoopQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(FineMethod), nullptr, "FineQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(CloseOutputMethod), nullptr, "CloseOutputQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(StopMethod), nullptr, "StopQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(TermMethod), nullptr, "TermQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(KillTermMethod), nullptr, "KillTermQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(IgnorePipeMethod), nullptr, "IgnorePipeQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ThrowMethod), nullptr, "ThrowQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ThrowIntMethod), nullptr, "ThrowIntQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ForkMethod), nullptr, "ForkQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(RaiseThenExitMethod), nullptr, "RaiseThenExitQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ScribbleExitMethod), nullptr, "ScribbleExitQVR()", 0, 0, nullptr},
    {reinterpret_cast<REALproc>(ScribbleCrashMethod), nullptr, "ScribbleCrashQVR()", 0, 0, nullptr},
};
#endif

#if defined(ENDING_BAD_DECLARATIONS)
void FineMethod() {}

// Declarations no host reads: an escape sequence and a line end, and one of
// 200 000 bytes (made before the registration).
REALmethodDefinition gMethods[] = {
    {reinterpret_cast<REALproc>(FineMethod), nullptr, "OddQVR(a as \x1b[31mStr\ning)", 0, 0,
     nullptr},
    {reinterpret_cast<REALproc>(FineMethod), nullptr, nullptr, 0, 0, nullptr},
};
std::string* gLongDeclaration = nullptr;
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
#elif defined(ENDING_BIG_BSS)
  gBig[sizeof gBig - 1] = 1;
#elif defined(ENDING_THROW)
  throw std::logic_error("thrown by REALPluginMain");
#elif defined(ENDING_METHODS) || defined(ENDING_BAD_DECLARATIONS)
#if defined(ENDING_BAD_DECLARATIONS)
  gLongDeclaration = new std::string("LongQVR(a as " + std::string(200000, 'y') + ")");
  gMethods[1].declaration = gLongDeclaration->c_str();
#endif
#if defined(ENDING_METHODS)
  gResolver = resolver;
#endif
  auto registerMethod =
      reinterpret_cast<void (*)(REALmethodDefinition*)>(resolver("PluginRegisterMethod"));
  for (REALmethodDefinition& method : gMethods) registerMethod(&method);
#endif
  (void)resolver;
}
