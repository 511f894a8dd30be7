// The hostsim script reader and interpreter with random scripts, against the
// system registered in-process by REALPluginMain (module route) and the simulated
// host, with the companion part answering.
//
// Checked on every input, besides the sanitizers:
//  - the run answers one of its documented statuses (0, 2 or 3);
//  - once the runner has given back what the script held and the host has given
//    back the exceptions it raised, no host object is left alive and no reference
//    was given back twice.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bridge/host_entry.h"
#include "host/host.h"
#include "host/host_internal.h"
#include "host/script.h"
#include "platform/control.h"
#include "plugin/entry.h"

namespace {

hostsim::Host* gHost = nullptr;
FILE* gSink = nullptr;
std::string gDirectory;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/fuzz-script-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  gDirectory = pattern;
  std::ofstream(gDirectory + "/notes.txt") << "notes\n";
  std::atexit([] { std::filesystem::remove_all(gDirectory); });

  gSink = std::fopen("/dev/null", "w");
  platform_control::reset();
  platform_control::setSystemLogEcho(false);
  platform_control::setUncaughtHandler(Uncaught);
  hostsim::HostOptions options;
  options.freshCopy = false;
  gHost = new hostsim::Host(options);
  hostsim::InstallCompanion(options.companion);
  REALPluginMain(Resolve);
  return gHost->registration().modules.size() == 2 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  platform_control::setMessageLogging(true);
  const size_t overReleases = gHost->objects().overReleases();
  int status;
  {
    hostsim::ScriptRunner runner(*gHost, gSink, gSink, gDirectory);
    status = runner.run(script);
  }
  if (status != 0 && status != 2 && status != 3) Fail("the run answered an undocumented status", script);
  gHost->releaseRaisedExceptions();
  if (gHost->objects().liveCount() != 0) Fail("host objects were left alive", script);
  if (gHost->objects().overReleases() != overReleases) Fail("a host reference was given back twice", script);

  // The next input starts from a fresh stand-in with the companion part answering.
  gHost->clearEvents();
  platform_control::reset();
  platform_control::setSystemLogEcho(false);
  platform_control::setUncaughtHandler(Uncaught);
  hostsim::InstallCompanion(hostsim::HostOptions::Companion::On);
  return 0;
}
