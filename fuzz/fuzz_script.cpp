// The hostsim script reader and interpreter with random scripts, against the
// system registered in-process by REALPluginMain (module route) and the simulated
// host, with the companion part answering.
//
// Every input starts from the same state:
//  - what no input changes is made once: the registration, and the method table
//    read from it (every declaration parsed once);
//  - what an input can change is put back after it: the stand-in (windows, screens,
//    main menu, injections, logs, pool, class methods) by its reset with the
//    companion part installed again, the host's objects (checked to be all given
//    back) and its record of events;
//  - the plugin's own state that no one outside can reset is brought to where it
//    stays once, before the first input: the prologue (fuzz/fuzz_script.prologue)
//    makes the guard's once-only start happen with the companion part answering,
//    and every entry point the plugin binds lazily is bound. From there on an
//    input cannot change either.
// A finding reproduces with `hostsim run` on the prologue followed by the saved
// input, as fuzz/reproduce-script.sh runs it.
//
// Checked on every input, besides the sanitizers:
//  - the run answers one of its documented statuses (0, 2 or 3);
//  - once the runner has given back what the script held and the host has given
//    back the exceptions it raised, no host object is left alive and no reference
//    was given back twice.
//
// With FUZZ_SCRIPT_REACH=FILE (and FUZZ_SCRIPT_SEEDS=DIR:DIR..., the seed folders),
// the declaration of every registered function that an input which is no seed
// called is written to FILE at exit: the reach of every generated input the run
// executed, not only of those it kept (fuzz/script-reach.sh --during).
#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <sanitizer/common_interface_defs.h>

#include "bridge/host_entry.h"
#include "host/host.h"
#include "host/host_internal.h"
#include "host/method_table.h"
#include "host/script.h"
#include "platform/control.h"
#include "plugin/entry.h"

namespace {

hostsim::Host* gHost = nullptr;
const hostsim::MethodTable* gMethods = nullptr;
FILE* gSink = nullptr;
std::string gDirectory;

// What the script prints goes nowhere, without a system call: the interpreter
// flushes after every line.
ssize_t Discard(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }

FILE* OpenSink() {
  cookie_io_functions_t functions{};
  functions.write = Discard;
  return fopencookie(nullptr, "w", functions);
}

void* Resolve(const char* name) { return hostsim::Host::current()->resolve(name); }

[[noreturn]] void Fail(const char* what, const std::string& script) {
  std::fprintf(stderr, "script: %s\n--- script ---\n%s\n--------------\n", what, script.c_str());
  std::abort();
}

// A raised object that no frame catches would end a real host; here it is a finding.
void Uncaught(NSObjectRef) {
  std::fprintf(stderr, "script: an object was raised with no frame to catch it\n");
  std::abort();
}

// The stand-in as every input finds it.
void ResetStandIn() {
  platform_control::reset();
  platform_control::setSystemLogEcho(false);
  platform_control::setUncaughtHandler(Uncaught);
  platform_control::setMessageLogging(true);
  hostsim::InstallCompanion(hostsim::HostOptions::Companion::On);
}

// The reach record: the seeds' texts, and the declarations that other inputs called.
std::set<std::string>* gSeedTexts = nullptr;
std::set<std::string>* gReached = nullptr;
std::string gReachFile;

void ReadSeeds(const std::string& folders) {
  gSeedTexts = new std::set<std::string>;
  std::istringstream list(folders);
  for (std::string folder; std::getline(list, folder, ':');) {
    if (folder.empty() || !std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      gSeedTexts->insert(text.str());
    }
  }
}

void WriteReach() {
  std::ofstream out(gReachFile);
  for (const std::string& declaration : *gReached) out << declaration << "\n";
}

int RunScript(const std::string& script, bool recordReach = false) {
  hostsim::ScriptRunner runner(*gHost, *gMethods, gSink, gSink, gDirectory);
  if (recordReach && gReached != nullptr && gSeedTexts->count(script) == 0) {
    runner.setCallHook(
        [](const hostsim::HostCallable& callable) { gReached->insert(callable.declaration); });
  }
  return runner.run(script);
}

// Each entry point the plugin looks up at first use, used once with objects made
// for it, so that none is looked up for the first time during an input.
bool BindEveryEntryPoint() {
  hostsim::HostWindow* window = gHost->makeWindow("bind", 0);
  int32_t handle = -1;
  bool read = REALGetPropValueInt32(hostsim::AsHandle(window), "Handle", &handle);
  REALUnlockObject(hostsim::AsHandle(window));

  hostsim::HostException* exception = gHost->objects().make<hostsim::HostException>();
  REALRaiseException(hostsim::AsHandle(exception));
  REALUnlockObject(hostsim::AsHandle(exception));
  gHost->releaseRaisedExceptions();

  hostsim::HostFolderItem* folder = gHost->makeFolderItem(gDirectory + "/notes.txt");
  FSRef ref{};
  HFSUniStr255 name{};
  bool found = REALFSRefFromFolderItem(
      reinterpret_cast<REALfolderItemStruct*>(hostsim::AsHandle(folder)), &ref, &name);
  REALUnlockObject(hostsim::AsHandle(folder));
  REALfolderItemStruct* again = found ? REALFolderItemFromParentFSRef(&ref, &name) : nullptr;
  if (again != nullptr) REALUnlockObject(reinterpret_cast<REALobject>(again));
  FSSpec spec{};
  if (REALfolderItemStruct* fromSpec = REALFolderItemFromFSSpec(&spec)) {
    REALUnlockObject(reinterpret_cast<REALobject>(fromSpec));
  }
  return read && handle == 0 && found && again != nullptr && gHost->objects().liveCount() == 0;
}

// With FUZZ_SCRIPT_FUNCTIONS=FILE: the registered functions, one a line, as the
// symbolizer names them (as -print_coverage=1 does) and the declaration, tab
// between. fuzz/script-reach.sh counts the ones that inputs reached with it.
void ListRegisteredFunctions(const char* path) {
  std::ofstream out(path);
  auto list = [&](const hostsim::HostCallable& callable) {
    char name[512] = "";
    // One byte in: the symbolizer takes a return address and looks one before it.
    __sanitizer_symbolize_pc(static_cast<char*>(callable.function) + 1, "%f", name, sizeof name);
    out << name << "\t" << callable.declaration << "\n";
  };
  for (const auto& each : gMethods->entries()) {
    if (each.second.getter) list(*each.second.getter);
    if (each.second.setter) list(*each.second.setter);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// AddressSanitizer's bookkeeping per allocation, cut down: a short quarantine
// (freed blocks stay poisoned for the next several inputs) and no allocation
// stacks, which cost a quarter of the run. A report still shows where the bad
// access was; fuzz/reproduce-script.sh runs the input through the sanitizer
// build's hostsim for where the block was allocated and freed.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz-script-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  gDirectory = pattern;
  std::ofstream(gDirectory + "/notes.txt") << "notes\n";
  std::atexit([] { std::filesystem::remove_all(gDirectory); });

  gSink = OpenSink();
  ResetStandIn();
  hostsim::HostOptions options;
  options.freshCopy = false;
  gHost = new hostsim::Host(options);
  REALPluginMain(Resolve);
  if (gHost->registration().modules.size() != 2) return 1;
  gMethods = new hostsim::MethodTable(
      hostsim::MethodTable::FromRegistration(gHost->registration(), nullptr));

  if (const char* path = std::getenv("FUZZ_SCRIPT_FUNCTIONS")) ListRegisteredFunctions(path);

  const std::string prologue = ReadFile(FUZZ_SOURCE_DIR "/fuzz_script.prologue");
  if (RunScript(prologue) != 0 || platform_control::receiversOf("PrepareNSExceptionQVR").empty()) {
    std::fprintf(stderr, "script: the prologue did not start the guard\n");
    return 1;
  }
  if (!BindEveryEntryPoint()) {
    std::fprintf(stderr, "script: the entry points could not all be bound\n");
    return 1;
  }
  gHost->clearEvents();
  ResetStandIn();
  if (const char* path = std::getenv("FUZZ_SCRIPT_REACH")) {
    gReachFile = path;
    const char* seeds = std::getenv("FUZZ_SCRIPT_SEEDS");
    ReadSeeds(seeds != nullptr ? seeds : "");
    gReached = new std::set<std::string>;
    std::atexit(WriteReach);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const size_t overReleases = gHost->objects().overReleases();
  int status = RunScript(script, true);
  if (status != 0 && status != 2 && status != 3)
    Fail("the run answered an undocumented status", script);
  gHost->releaseRaisedExceptions();
  if (gHost->objects().liveCount() != 0) Fail("host objects were left alive", script);
  if (gHost->objects().overReleases() != overReleases)
    Fail("a host reference was given back twice", script);
  gHost->clearEvents();
  ResetStandIn();
  return 0;
}
