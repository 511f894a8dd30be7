// What each registered entry costs inside the plugin, as the host calls it on the
// class-extension route (the module route calls the same functions): every getter,
// setter and method the registration names, called by a host script statement
// made from its declaration, and start-up on each route. Run under callgrind, each
// part's counts are dumped on their own, so that the instructions of the plugin's
// own shared object can be read from each dump (bench/entries.sh).
//
//   bench_entries --list               the parts, one a line: NAME, then the
//                                      selectors the part sends in one call
//   bench_entries --callgrind N        every entry, N calls each, one dump each
//   bench_entries --startup ROUTE      one start-up on the route, cold, in this
//                                      process ("class_extension" or "module")
//
// Arguments are made from each parameter's type: True, 1, 1.5, "a", a folder item
// of an existing file, a second window; a byref integer is a variable. A window has
// the stand-in's defaults (titled, closable, miniaturisable, resizable).
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/method_table.h"
#include "host/script.h"
#include "platform/control.h"

namespace {

constexpr double kClassExtensionHost = 2012.5;
constexpr double kModuleHost = 2013.04;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_entries: %s\n", message.c_str());
  std::exit(1);
}

hostsim::Host* LoadHost(double version) {
  platform_control::reset();
  platform_control::setSystemLogEcho(false);
  hostsim::HostOptions options;
  options.version = version;
  options.freshCopy = false;  // the plugin file itself: callgrind names its object
  auto* host = new hostsim::Host(options);
  std::string error;
  if (!host->load(PLUGIN_PATH, &error)) Die(error);
  return host;
}

// A value for a parameter of the type, as a script writes it.
std::string Argument(const hostsim::DeclaredParameter& parameter, int index) {
  using hostsim::ValueType;
  if (parameter.byRef) return "v" + std::to_string(index);
  switch (parameter.type) {
    case ValueType::Boolean:
      return "True";
    case ValueType::Integer:
      return "1";
    case ValueType::Double:
    case ValueType::Single:
      return "1.5";
    case ValueType::String:
      return "\"a\"";
    case ValueType::FolderItem:
      return "f";
    case ValueType::Window:
      return "other";
    case ValueType::None:
      break;
  }
  return "0";
}

struct Part {
  std::string name;       // "IsResizableQVR get", "IsResizableQVR set", "Name" for a method
  std::string statement;  // one call
};

// One statement per registered function: each method, and each property's getter
// and setter.
std::vector<Part> Parts(const hostsim::MethodTable& table) {
  std::vector<Part> parts;
  for (const auto& [key, entry] : table.entries()) {
    const std::string receiver = entry.onWindow ? "w." : "";
    const bool property = entry.setter.has_value();
    if (entry.getter) {
      const hostsim::HostCallable& getter = *entry.getter;
      std::string call = receiver + entry.name;
      if (!getter.parameters.empty()) {
        call += "(";
        for (size_t i = 0; i < getter.parameters.size(); ++i)
          call += (i ? ", " : "") + Argument(getter.parameters[i], static_cast<int>(i));
        call += ")";
      }
      const bool answers = getter.signature.result != hostsim::ValueType::None;
      parts.push_back({entry.name + (property ? " get" : ""), answers ? "print " + call : call});
    }
    if (entry.setter) {
      const hostsim::HostCallable& setter = *entry.setter;
      const hostsim::DeclaredParameter& value = setter.parameters.back();
      parts.push_back({entry.name + " set", receiver + entry.name + " = " + Argument(value, 0)});
    }
  }
  return parts;
}

struct Rig {
  Rig() {
    host = LoadHost(kClassExtensionHost);
    std::vector<std::string> warnings;
    table = new hostsim::MethodTable(
        hostsim::MethodTable::FromRegistration(host->registration(), &warnings));
    directory =
        std::filesystem::temp_directory_path() / ("bench-entries-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "document.txt") << "text\n";
    sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) Die("no /dev/null");
  }
  ~Rig() { std::filesystem::remove_all(directory); }

  // The statement count times after the windows and the folder item are made.
  std::string Script(const Part& part, unsigned count) const {
    std::string script = "window w\nwindow other\nfolder f \"document.txt\"\n";
    for (unsigned i = 0; i < count; ++i) script += part.statement + "\n";
    return script;
  }

  int Run(const std::string& script, const std::string& name) {
    hostsim::ScriptRunner runner(*host, *table, sink, stderr, directory.string());
    const int status = runner.run(script, name);
    host->clearEvents();
    platform_control::drainAutoreleasePool();
    return status;
  }

  hostsim::Host* host = nullptr;
  hostsim::MethodTable* table = nullptr;
  std::filesystem::path directory;
  FILE* sink = nullptr;
};

// The selectors one call of the part sends, after a first call that connects to
// the companion part and binds the entry points.
std::string SelectorsOfOneCall(Rig& rig, const Part& part) {
  platform_control::setMessageLogging(true);
  {
    hostsim::ScriptRunner runner(*rig.host, *rig.table, rig.sink, stderr, rig.directory.string());
    if (runner.run(rig.Script(part, 1), part.name) != 0) Die("the call failed: " + part.statement);
    platform_control::clearInjections();  // the record of sends, from here
    if (runner.run(part.statement + "\n", part.name) != 0)
      Die("the call failed: " + part.statement);
  }
  std::string selectors;
  for (const std::string& selector : platform_control::allSelectorsSent())
    selectors += (selectors.empty() ? "" : " ") + selector;
  rig.host->clearEvents();
  platform_control::drainAutoreleasePool();
  platform_control::setMessageLogging(false);
  return selectors.empty() ? "-" : selectors;
}

void List() {
  Rig rig;
  for (const Part& part : Parts(*rig.table)) {
    std::printf("%s\t%s\n", part.name.c_str(), SelectorsOfOneCall(rig, part).c_str());
  }
}

// Every part, count calls each, in the order of --list; each dumped on its own.
void Count(unsigned count) {
  Rig rig;
  platform_control::setMessageLogging(false);
  for (const Part& part : Parts(*rig.table)) {
    const std::string script = rig.Script(part, count);
    rig.Run(rig.Script(part, 1), part.name);  // connects and binds before it is counted
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    const int status = rig.Run(script, part.name);
    CALLGRIND_DUMP_STATS_AT(part.name.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
    if (status != 0) Die("the calls failed: " + part.statement);
  }
}

void Startup(const std::string& route) {
  if (route != "class_extension" && route != "module") Die("no route named " + route);
  platform_control::setMessageLogging(true);
  platform_control::clearInjections();
  CALLGRIND_START_INSTRUMENTATION;
  hostsim::Host* host = LoadHost(route == "module" ? kModuleHost : kClassExtensionHost);
  CALLGRIND_DUMP_STATS_AT("startup");
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("startup_%s\t%zu\n", route.c_str(), platform_control::allSelectorsSent().size());
  (void)host;  // the host keeps the plugin and what start-up handed it
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    List();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--callgrind") == 0) {
    Count(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--startup") == 0) {
    Startup(argv[2]);
    return 0;
  }
  std::fprintf(stderr, "usage: bench_entries --list | --callgrind N | --startup ROUTE\n");
  return 2;
}
