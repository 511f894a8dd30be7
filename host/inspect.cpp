// hostsim inspect: load a plugin as a host of a given version and show what it
// registered, as the host received it.
#include "host/inspect.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "host/commands.h"
#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/options.h"
#include "host/supervisor.h"

namespace hostsim {

namespace {

std::string Hex(uint32_t flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", flags);
  return buffer;
}

void MethodText(std::ostringstream& out, const RegisteredMethod& method) {
  out << "  " << Hex(method.flags) << "  " << method.declaration;
  if (method.setter != nullptr) out << "  [getter and setter]";
  out << "\n";
}

// Where the flag words of a listing come from. The plugin gives them no meaning of
// its own, so the legend names only their origin.
const char* FlagsLegend(const std::string& route) {
  return route == "module"
             ? "  flags: the flag word of the plugin's table row, with 0x10 added on the module "
               "route\n"
             : "  flags: the flag word of the plugin's table row, handed over unchanged\n";
}

void MethodsText(std::ostringstream& out, const std::string& route,
                 const std::vector<RegisteredMethod>& methods) {
  for (const RegisteredMethod& method : methods) MethodText(out, method);
  if (!methods.empty()) out << FlagsLegend(route);
}

void DefinitionText(std::ostringstream& out, const std::string& route, const char* kind,
                    const RegisteredDefinition& d) {
  out << kind << " " << d.name << ", version " << d.version << ", " << d.methods.size()
      << " methods" << (d.legacyLayout ? ", legacy layout" : "") << "\n";
  MethodsText(out, route, d.methods);
}

struct RouteWords {
  const char* route;
  const char* words;
};
const RouteWords kRouteWords[] = {
    {"class-extension", "the window entries as a class extension, the globals one by one"},
    {"module", "the window entries and the globals as modules of extension methods"},
    {"none", "nothing registered"},
};

std::string RouteLine(const std::string& route) {
  for (const RouteWords& r : kRouteWords) {
    if (route == r.route) return "route: " + route + " (" + r.words + ")\n";
  }
  return "route: " + route + "\n";
}

std::string RecordVersionLine(int32_t recordVersion) {
  if (recordVersion < 0)
    return "record version: not announced (read as 9: the legacy record layout)\n";
  return "record version: " + std::to_string(recordVersion) +
         (recordVersion >= kFirstCurrentLayout ? " (the current record layout)\n"
                                               : " (the legacy record layout)\n");
}

nlohmann::ordered_json MethodJson(const RegisteredMethod& method) {
  return {{"declaration", method.declaration},
          {"flags", Hex(method.flags)},
          {"hasSetter", method.setter != nullptr}};
}

nlohmann::ordered_json MethodsJson(const std::vector<RegisteredMethod>& methods) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const RegisteredMethod& method : methods) json.push_back(MethodJson(method));
  return json;
}

nlohmann::ordered_json DefinitionsJson(const std::vector<RegisteredDefinition>& definitions) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const RegisteredDefinition& d : definitions) {
    json.push_back({{"name", d.name},
                    {"version", d.version},
                    {"legacyLayout", d.legacyLayout},
                    {"methods", MethodsJson(d.methods)}});
  }
  return json;
}

}  // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string RegistrationText(const Registration& registration) {
  std::ostringstream out;
  out << RouteLine(registration.route) << RecordVersionLine(registration.recordVersion);
  for (const RegisteredDefinition& d : registration.classes)
    DefinitionText(out, registration.route, "class extension", d);
  for (const RegisteredDefinition& d : registration.modules)
    DefinitionText(out, registration.route, "module", d);
  if (!registration.methods.empty()) {
    out << "methods registered one by one: " << registration.methods.size() << "\n";
    MethodsText(out, registration.route, registration.methods);
  }
  return out.str();
}

std::string RegistrationJson(const Registration& registration) {
  nlohmann::ordered_json json;
  json["route"] = registration.route;
  json["recordVersion"] = registration.recordVersion < 0
                              ? nlohmann::ordered_json()
                              : nlohmann::ordered_json(registration.recordVersion);
  json["classes"] = DefinitionsJson(registration.classes);
  json["modules"] = DefinitionsJson(registration.modules);
  json["methods"] = MethodsJson(registration.methods);
  return JsonText(json);
}

}  // namespace hostsim

namespace {

const char kInspectHelp[] =
    "usage: hostsim inspect [--host-version V|none|nan] [--withhold NAME]... [--json]\n"
    "                       [--timeout SECONDS] PLUGIN\n"
    "\n"
    "Loads PLUGIN as a host does and prints the registration route, the record\n"
    "version and every class extension, module and method as the host received it.\n"
    "In the text, each route and record version is said in words, and a line under\n"
    "each listing says where its flag words come from.\n"
    "\n"
    "  --host-version V   the version the host reports (default 2013.04), a decimal\n"
    "                     number such as 2012.5 or -1; 'none' for a host without a\n"
    "                     version, 'nan' for one that is not a number\n"
    "  --withhold NAME    the host answers no entry point for NAME (repeatable); NAME\n"
    "                     is one of the host's entry points: FolderItemFromFSSpec,\n"
    "                     PluginRegisterClassExtension, PluginRegisterMethod,\n"
    "                     PluginRegisterModule, REALFSRefFromFolderItem,\n"
    "                     REALFolderItemFromParentFSRef, REALGetPropValueInt,\n"
    "                     REALGetRBVersion, REALUnlockObject, RegisterPluginVersion,\n"
    "                     RuntimeRaiseException\n"
    "  --json             one JSON object instead of text\n"
    "  --timeout SECONDS  end the run when it has taken SECONDS (default: no limit)\n"
    "  --help             this text\n"
    "\n"
    "Exit status (every message on standard error):\n"
    "  0    the registration was printed\n"
    "  2    a usage error ('hostsim inspect: message (see hostsim inspect --help)'),\n"
    "       or a plugin that cannot be loaded ('hostsim inspect: message')\n"
    "  3    a crash: a fatal signal in plugin code ('crash: SIGNAL in ENTRY'), or\n"
    "       plugin code ended the process ('crash: the plugin ended the process in\n"
    "       ENTRY with status N')\n"
    "  124  the time given with --timeout ran out (the message names the entry that\n"
    "       was running)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim inspect: %s\n", message.c_str());
  return 2;
}

// An error in the command line: the message with the hint to the help.
int UsageError(const std::string& message) {
  return Fail(message + " (see hostsim inspect --help)");
}

}  // namespace

int InspectCommand(int argc, char** argv) {
  hostsim::HostOptions options;
  options.freshCopy = false;  // one load per process: the plugin file itself, no copy
  bool json = false;
  double timeout = 0;
  std::string plugin;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string error;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kInspectHelp, stdout);
      return 0;
    } else if (arg == "--json") {
      json = true;
    } else if (hostsim::ReadHostOption(argc, argv, &i, &options, &error) ||
               hostsim::ReadTimeoutOption(argc, argv, &i, &timeout, &error)) {
      if (!error.empty()) return UsageError(error);
    } else if (!arg.empty() && arg[0] == '-') {
      return UsageError("unknown option " + hostsim::Excerpt(arg));
    } else if (!plugin.empty()) {
      return UsageError("more than one plugin given: '" + arg + "'");
    } else {
      plugin = arg;
    }
  }
  if (plugin.empty()) return UsageError("no plugin given");

  // The plugin is loaded in a child process whose end is reported (host/supervisor.h).
  return hostsim::Supervise({"inspect", "", timeout}, [&] {
    hostsim::Host host(options);
    std::string error;
    if (!host.load(plugin, &error)) return Fail(error);
    const hostsim::Registration& registration = host.registration();
    std::string report = json ? hostsim::RegistrationJson(registration) + "\n"
                              : hostsim::RegistrationText(registration);
    std::fputs(report.c_str(), stdout);
    return 0;
  });
}
