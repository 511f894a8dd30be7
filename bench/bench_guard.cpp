// The cost of a guarded window getter as the host calls it (the call guard,
// CocoaInit after its first success, the window lookup through the host's
// "REALGetPropValueInt", the AppKit message), against the same work done bare:
// the host's property read and the message, with no guard; and the same work in
// the floor frame (bench/floor/floor_frame.cpp): the leanest frame of the same
// layering, whose own cost is what any guard of this shape pays.
//
//   bench_guard                        Google Benchmark timings
//   bench_guard --callgrind PATH N     N calls of one path ("guarded", "floor" or
//                                      "bare") inside callgrind's instrumentation
//                                      window
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_host.h"
#include "bench/floor/floor_frame.h"
#include "host/host.h"
#include "platform/control.h"
#include "plugin/rb_records.h"

namespace {

typedef char (*Getter)(REALwindowStruct*);
typedef unsigned char (*GetPropValue)(REALobject, const char*, int32_t*);

// The host simulator records every call it answers; both paths make the same one
// property read, so both clear the record at the same rate.
constexpr unsigned kClearEvery = 1024;

struct Rig {
  Rig() {
    host = bench_host::LoadClassExtensionHost("bench_guard");
    if (const hostsim::RegisteredMethod* row = bench_host::FindRow(*host, "IsResizableQVR ")) {
      getter = reinterpret_cast<Getter>(row->function);
    }
    getProp = reinterpret_cast<GetPropValue>(host->resolve("REALGetPropValueInt"));
    if (getter == nullptr || getProp == nullptr) {
      std::fprintf(stderr, "bench_guard: the host has no IsResizableQVR getter\n");
      std::exit(1);
    }
    FloorBind(getProp);
    nsWindow = platform_control::makeWindow({});
    hostWindow = bench_host::WindowFor(*host, nsWindow);
    window = reinterpret_cast<REALwindowStruct*>(hostWindow);
    // The first call connects to the companion part and binds the entry point.
    if (getter(window) != 1 || Bare() != kPlatformStyleMaskStandard ||
        Floor() != kPlatformStyleMaskStandard)
      std::exit(1);
    host->clearEvents();
  }

  char Guarded() { return getter(window); }

  PlatformUInteger Floor() { return floor(hostWindow); }

  PlatformUInteger Bare() {
    int32_t handle = 0;
    getProp(hostWindow, "Handle", &handle);
    return NSWindow_styleMask(reinterpret_cast<NSWindowRef>(static_cast<intptr_t>(handle)));
  }

  hostsim::Host* host = nullptr;  // lives as long as the process
  Getter getter = nullptr;
  GetPropValue getProp = nullptr;
  // Called through a pointer, as the host calls the registered getter.
  PlatformUInteger (*volatile floor)(REALobject) = FloorGuardedStyleMask;
  NSWindowRef nsWindow = nullptr;
  REALobject hostWindow = nullptr;
  REALwindowStruct* window = nullptr;
};

Rig& TheRig() {
  static Rig* rig = new Rig;
  return *rig;
}

void BM_GuardedGetter(benchmark::State& state) {
  Rig& rig = TheRig();
  unsigned n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.Guarded());
    if (++n % kClearEvery == 0) rig.host->clearEvents();
  }
}
BENCHMARK(BM_GuardedGetter);

void BM_BareMessageWithPropertyRead(benchmark::State& state) {
  Rig& rig = TheRig();
  unsigned n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.Bare());
    if (++n % kClearEvery == 0) rig.host->clearEvents();
  }
}
BENCHMARK(BM_BareMessageWithPropertyRead);

void BM_FloorFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  unsigned n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.Floor());
    if (++n % kClearEvery == 0) rig.host->clearEvents();
  }
}
BENCHMARK(BM_FloorFrame);

void BM_BareMessage(benchmark::State& state) {
  Rig& rig = TheRig();
  for (auto _ : state) benchmark::DoNotOptimize(NSWindow_styleMask(rig.nsWindow));
}
BENCHMARK(BM_BareMessage);

// The measured loops for callgrind: only these run with instrumentation on.
enum class Kind { Guarded, Floor, Bare };

__attribute__((noinline)) void RunPath(Rig& rig, Kind kind, unsigned count) {
  CALLGRIND_START_INSTRUMENTATION;
  for (unsigned i = 1; i <= count; ++i) {
    if (kind == Kind::Guarded) {
      benchmark::DoNotOptimize(rig.Guarded());
    } else if (kind == Kind::Floor) {
      benchmark::DoNotOptimize(rig.Floor());
    } else {
      benchmark::DoNotOptimize(rig.Bare());
    }
    if (i % kClearEvery == 0) rig.host->clearEvents();
  }
  CALLGRIND_STOP_INSTRUMENTATION;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0) {
    Kind kind;
    if (std::strcmp(argv[2], "guarded") == 0) {
      kind = Kind::Guarded;
    } else if (std::strcmp(argv[2], "floor") == 0) {
      kind = Kind::Floor;
    } else if (std::strcmp(argv[2], "bare") == 0) {
      kind = Kind::Bare;
    } else {
      std::fprintf(stderr, "bench_guard: the path is \"guarded\", \"floor\" or \"bare\"\n");
      return 2;
    }
    RunPath(TheRig(), kind, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
