// What the host's calls into the system cost, each against the bare stand-in
// message (NSWindow styleMask sent straight to the window):
//
//   start-up registration on each route  REALPluginMain of the system's library with
//                                        a resolver whose registration entry points
//                                        take the records: once in a fresh process
//                                        (cold, as a host pays it), and again with
//                                        the entry points bound (warm)
//   a getter and a setter                through the pointers the plugin registered
//                                        with the simulated host (class-extension route)
//   the window lookup                    REALGetWindowHandleNSWindow
//   both path conversions                NewNSStringPath and NSStringRBFile, for an
//                                        existing file and for a missing one
//
// The guard itself is measured by bench_guard.
//
//   bench_calls                        Google Benchmark timings
//   bench_calls --callgrind NAME N     N runs of one path inside callgrind's
//                                      instrumentation window (names: --list); a
//                                      path that can run only once in a process
//                                      runs once. Prints "calls K", the runs made.
//   bench_calls --handed               per route: what one start-up hands to the
//                                      host ("ROUTE BYTES BLOCKS")
//
// Under --callgrind the host keeps what start-up hands it, as a host does: nothing
// is freed. The timings, which run start-up many thousand times, let the records
// go again so that the process does not grow without bound.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_host.h"
#include "bridge/cocoa_guard.h"
#include "bridge/folder_item.h"
#include "bridge/host_entry.h"
#include "bridge/window_lookup.h"
#include "host/host.h"
#include "platform/control.h"
#include "plugin/entry.h"
#include "plugin/rb_records.h"
#include "plugin/startup_alloc.h"

namespace {

typedef int32_t (*BoundsGetter)(REALwindowStruct*, int32_t*, int32_t*, int32_t*, int32_t*);
typedef void (*BooleanSetter)(REALwindowStruct*, char);

// The simulated host records each call it answers; clear the record now and then.
constexpr unsigned kClearEvery = 1024;
// The host's event loop drains the autorelease pool between events.
constexpr unsigned kDrainEvery = 64;

// ---- a host for REALPluginMain alone -----------------------------------------

double gStartupVersion = 2012.5;

double StartupVersion() { return gStartupVersion; }
void AnnounceVersion(int32_t) {}
void TakeClassExtension(REALclassDefinition*) {}
void TakeMethod(REALmethodDefinition*) {}

// What a module registration hands over is the host's. A host keeps it; for the
// timings this host lets it go at once.
bool gHostKeeps = false;
void TakeModule(REALmoduleDefinition* module) {
  if (gHostKeeps) return;
  const bool rewritten = std::strstr(module->name, "ExtensionQVR") != nullptr;
  for (int32_t i = 0; i < module->methodCount; ++i) {
    if (rewritten) std::free(const_cast<char*>(module->methods[i].declaration));
  }
  std::free(module->methods);
  std::free(const_cast<char*>(module->name));
  std::free(module);
}

struct StartupEntry {
  const char* name;
  void* address;
};
const StartupEntry kStartupEntries[] = {
    {"REALGetRBVersion", reinterpret_cast<void*>(StartupVersion)},
    {"RegisterPluginVersion", reinterpret_cast<void*>(AnnounceVersion)},
    {"PluginRegisterClassExtension", reinterpret_cast<void*>(TakeClassExtension)},
    {"PluginRegisterMethod", reinterpret_cast<void*>(TakeMethod)},
    {"PluginRegisterModule", reinterpret_cast<void*>(TakeModule)},
};

// The start-up entries from above; every other name from the simulated host.
void* Resolve(const char* name) {
  for (const StartupEntry& entry : kStartupEntries) {
    if (std::strcmp(entry.name, name) == 0) return entry.address;
  }
  return hostsim::Host::current()->resolve(name);
}

// ---- the rig -----------------------------------------------------------------

struct Rig {
  Rig() {
    host = bench_host::LoadClassExtensionHost("bench_calls");
    const hostsim::RegisteredMethod* boundsRow = bench_host::FindRow(*host, "GetWindowBoundsQVR(");
    const hostsim::RegisteredMethod* resizableRow = bench_host::FindRow(*host, "IsResizableQVR ");
    if (boundsRow == nullptr || resizableRow == nullptr)
      Die("the host has no GetWindowBoundsQVR or IsResizableQVR");
    bounds = reinterpret_cast<BoundsGetter>(boundsRow->function);
    resizable = reinterpret_cast<BooleanSetter>(resizableRow->setter);

    nsWindow = platform_control::makeWindow({});
    window = reinterpret_cast<REALwindowStruct*>(bench_host::WindowFor(*host, nsWindow));

    // The system's library in this process answers through the same host.
    gResolver = Resolve;
    directory =
        std::filesystem::temp_directory_path() / ("bench-calls-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    existing = (directory / "document.txt").string();
    std::ofstream(existing) << "text\n";
    missing = (directory / "caf\xC3\xA9 missing.txt").string();
    existingItem =
        reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host->makeFolderItem(existing)));
    missingItem =
        reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(host->makeFolderItem(missing)));
    existingPath = platform_control::makeString(existing);
    missingPath = platform_control::makeString(missing);
    KeepAlive(existingPath);
    KeepAlive(missingPath);

    // Each path once: binds the entry points, connects to the companion part, and
    // checks that the path does what it is measured for.
    int32_t x, y, w, h;
    if (bounds(window, &x, &y, &w, &h) != 0 || REALGetWindowHandleNSWindow(window) != nsWindow)
      Die("lookup");
    if (platform_control::stringValue(NewNSStringPath(existingItem)) != existing)
      Die("path of an existing file");
    if (NewNSStringPath(missingItem) == nullptr) Die("path of a missing file");
    for (NSStringRef path : {existingPath, missingPath}) {
      REALfolderItemStruct* item = NSStringRBFile(path);
      if (item == nullptr) Die("folder item for a path");
      host->objects().unlock(item);
    }
    platform_control::drainAutoreleasePool();
    host->clearEvents();
  }

  // Strings made for the benchmark live as long as it: the pool must not take them.
  static void KeepAlive(NSStringRef string) {
    CFRetain(static_cast<CFTypeRef>(static_cast<const void*>(string)));
  }

  [[noreturn]] static void Die(const std::string& what) { bench_host::Die("bench_calls", what); }

  void Tick() {
    ++n;
    if (n % kDrainEvery == 0) platform_control::drainAutoreleasePool();
    if (n % kClearEvery == 0) host->clearEvents();
  }

  hostsim::Host* host = nullptr;  // lives as long as the process
  BoundsGetter bounds = nullptr;
  BooleanSetter resizable = nullptr;
  NSWindowRef nsWindow = nullptr;
  REALwindowStruct* window = nullptr;
  std::filesystem::path directory;
  std::string existing, missing;
  REALfolderItemStruct* existingItem = nullptr;
  REALfolderItemStruct* missingItem = nullptr;
  NSStringRef existingPath = nullptr;
  NSStringRef missingPath = nullptr;
  unsigned n = 0;
};

Rig& TheRig() {
  static Rig* rig = new Rig;
  return *rig;
}

// ---- the paths -----------------------------------------------------------------

void BareMessage(Rig& rig) { benchmark::DoNotOptimize(NSWindow_styleMask(rig.nsWindow)); }

void Startup(double version) {
  gStartupVersion = version;
  REALPluginMain(Resolve);
}
constexpr double kClassExtensionHost = 2012.5;
constexpr double kModuleHost = 2013.04;
void StartupClassExtension(Rig&) { Startup(kClassExtensionHost); }
void StartupModule(Rig&) { Startup(kModuleHost); }

void Getter(Rig& rig) {
  int32_t x, y, w, h;
  benchmark::DoNotOptimize(rig.bounds(rig.window, &x, &y, &w, &h));
  rig.Tick();
}

void Setter(Rig& rig) {
  rig.resizable(rig.window, static_cast<char>(rig.n & 1));
  rig.Tick();
}

void Lookup(Rig& rig) {
  benchmark::DoNotOptimize(REALGetWindowHandleNSWindow(rig.window));
  rig.Tick();
}

void PathOfExisting(Rig& rig) {
  benchmark::DoNotOptimize(NewNSStringPath(rig.existingItem));
  rig.Tick();
}
void PathOfMissing(Rig& rig) {
  benchmark::DoNotOptimize(NewNSStringPath(rig.missingItem));
  rig.Tick();
}

void ItemOf(Rig& rig, NSStringRef path) {
  REALfolderItemStruct* item = NSStringRBFile(path);
  benchmark::DoNotOptimize(item);
  rig.host->objects().unlock(item);  // the host's reference, given back as a program would
  rig.Tick();
}
void ItemOfExisting(Rig& rig) { ItemOf(rig, rig.existingPath); }
void ItemOfMissing(Rig& rig) { ItemOf(rig, rig.missingPath); }

struct Path {
  const char* name;
  void (*run)(Rig&);
  bool once = false;    // runs once in a process, first of all: cold
  bool warmed = false;  // runs once before it is counted
};
const Path kPaths[] = {
    {"bare_message", BareMessage},
    {"startup_class_extension_cold", StartupClassExtension, true},
    {"startup_class_extension", StartupClassExtension, false, true},
    {"startup_module_cold", StartupModule, true},
    {"startup_module", StartupModule, false, true},
    {"getter_GetWindowBounds", Getter},
    {"setter_IsResizable", Setter},
    {"window_lookup", Lookup},
    {"NewNSStringPath_existing", PathOfExisting},
    {"NewNSStringPath_missing", PathOfMissing},
    {"NSStringRBFile_existing", ItemOfExisting},
    {"NSStringRBFile_missing", ItemOfMissing},
};

// The runs counted: count, or one for a path that runs once.
__attribute__((noinline)) unsigned RunCounted(const Path& path, unsigned count) {
  Rig& rig = TheRig();
  if (path.once) count = 1;
  if (path.warmed) path.run(rig);
  CALLGRIND_START_INSTRUMENTATION;
  for (unsigned i = 0; i < count; ++i) path.run(rig);
  CALLGRIND_STOP_INSTRUMENTATION;
  return count;
}

// ---- what start-up hands to the host -----------------------------------------

// Blocks start-up's allocator has handed out and not had back, by address.
std::vector<std::pair<void*, size_t>> gLive;

void* CountingAlloc(size_t count, size_t size) {
  void* block = calloc(count, size);
  if (block != nullptr) gLive.emplace_back(block, count * size);
  return block;
}

void CountingFree(void* block) {
  for (auto it = gLive.begin(); it != gLive.end(); ++it) {
    if (it->first == block) {
      gLive.erase(it);
      break;
    }
  }
  std::free(block);
}

// One start-up per route through a counting allocator; what is still out when
// start-up returns is what the host was handed.
void PrintHanded() {
  TheRig();
  gHostKeeps = true;
  const struct {
    const char* route;
    double version;
  } routes[] = {{"class_extension", kClassExtensionHost}, {"module", kModuleHost}};
  for (const auto& route : routes) {
    gLive.clear();
    gStartupAlloc = CountingAlloc;
    gStartupFree = CountingFree;
    Startup(route.version);
    gStartupAlloc = &calloc;
    gStartupFree = &free;
    size_t bytes = 0;
    for (const auto& block : gLive) bytes += block.second;
    std::printf("%s %zu %zu\n", route.route, bytes, gLive.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Path& path : kPaths) std::printf("%s\n", path.name);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--handed") == 0) {
    PrintHanded();
    std::filesystem::remove_all(TheRig().directory);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0) {
    gHostKeeps = true;
    for (const Path& path : kPaths) {
      if (std::strcmp(path.name, argv[2]) == 0) {
        std::printf("calls %u\n",
                    RunCounted(path, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10))));
        std::filesystem::remove_all(TheRig().directory);
        return 0;
      }
    }
    std::fprintf(stderr, "bench_calls: no path named %s (see --list)\n", argv[2]);
    return 2;
  }
  for (const Path& path : kPaths) {
    if (path.once) continue;  // not repeatable: no timing
    benchmark::RegisterBenchmark(path.name, [&path](benchmark::State& state) {
      Rig& rig = TheRig();
      for (auto _ : state) path.run(rig);
    });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(TheRig().directory);
  return 0;
}
