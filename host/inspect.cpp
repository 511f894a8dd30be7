// hostsim inspect: load a plugin as a host of a given version and show what it
// registered, as the host received it.
#include "host/inspect.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "host/commands.h"
#include "host/options.h"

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

void DefinitionText(std::ostringstream& out, const char* kind, const RegisteredDefinition& d) {
  out << kind << " " << d.name << ", version " << d.version << ", " << d.methods.size()
      << " methods" << (d.legacyLayout ? ", legacy layout" : "") << "\n";
  for (const RegisteredMethod& method : d.methods) MethodText(out, method);
}

std::string MethodJson(const RegisteredMethod& method) {
  return "{\"declaration\":" + JsonString(method.declaration) + ",\"flags\":" +
         JsonString(Hex(method.flags)) +
         ",\"hasSetter\":" + (method.setter != nullptr ? "true" : "false") + "}";
}

std::string MethodsJson(const std::vector<RegisteredMethod>& methods) {
  std::string json = "[";
  for (size_t i = 0; i < methods.size(); ++i) {
    if (i != 0) json += ",";
    json += MethodJson(methods[i]);
  }
  return json + "]";
}

std::string DefinitionsJson(const std::vector<RegisteredDefinition>& definitions) {
  std::string json = "[";
  for (size_t i = 0; i < definitions.size(); ++i) {
    const RegisteredDefinition& d = definitions[i];
    if (i != 0) json += ",";
    json += "{\"name\":" + JsonString(d.name) + ",\"version\":" + std::to_string(d.version) +
            ",\"legacyLayout\":" + (d.legacyLayout ? "true" : "false") +
            ",\"methods\":" + MethodsJson(d.methods) + "}";
  }
  return json + "]";
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': json += "\\\""; break;
      case '\\': json += "\\\\"; break;
      case '\n': json += "\\n"; break;
      case '\r': json += "\\r"; break;
      case '\t': json += "\\t"; break;
      case '\b': json += "\\b"; break;
      case '\f': json += "\\f"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          json += buffer;
        } else {
          json += static_cast<char>(c);
        }
    }
  }
  return json + "\"";
}

std::string RegistrationText(const Registration& registration) {
  std::ostringstream out;
  out << "route: " << registration.route << "\n";
  if (registration.recordVersion < 0) {
    out << "record version: not announced (read as 9)\n";
  } else {
    out << "record version: " << registration.recordVersion << "\n";
  }
  for (const RegisteredDefinition& d : registration.classes) DefinitionText(out, "class extension", d);
  for (const RegisteredDefinition& d : registration.modules) DefinitionText(out, "module", d);
  if (!registration.methods.empty()) {
    out << "methods registered one by one: " << registration.methods.size() << "\n";
    for (const RegisteredMethod& method : registration.methods) MethodText(out, method);
  }
  return out.str();
}

std::string RegistrationJson(const Registration& registration) {
  std::string recordVersion =
      registration.recordVersion < 0 ? "null" : std::to_string(registration.recordVersion);
  return "{\"route\":" + JsonString(registration.route) + ",\"recordVersion\":" + recordVersion +
         ",\"classes\":" + DefinitionsJson(registration.classes) +
         ",\"modules\":" + DefinitionsJson(registration.modules) +
         ",\"methods\":" + MethodsJson(registration.methods) + "}";
}

}  // namespace hostsim

namespace {

const char kInspectHelp[] =
    "usage: hostsim inspect [--host-version V|none|nan] [--withhold NAME]... [--json] PLUGIN\n"
    "\n"
    "Loads PLUGIN as a host does and prints the registration route, the record\n"
    "version and every class extension, module and method as the host received it.\n"
    "\n"
    "  --host-version V   the version the host reports (default 2013.04), a decimal\n"
    "                     number such as 2012.5 or -1; 'none' for a host without a\n"
    "                     version, 'nan' for one that is not a number\n"
    "  --withhold NAME    the host answers no entry point for NAME, one of the host's\n"
    "                     entry points (repeatable)\n"
    "  --json             one JSON object instead of text\n"
    "  --help             this text\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim inspect: %s\n", message.c_str());
  return 2;
}

}  // namespace

int InspectCommand(int argc, char** argv) {
  hostsim::HostOptions options;
  options.freshCopy = false;  // one load per process: the plugin file itself, no copy
  bool json = false;
  std::string plugin;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kInspectHelp, stdout);
      return 0;
    } else if (arg == "--json") {
      json = true;
    } else if (std::string error; hostsim::ReadHostOption(argc, argv, &i, &options, &error)) {
      if (!error.empty()) return Fail(error);
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option '" + arg + "' (see hostsim inspect --help)");
    } else if (!plugin.empty()) {
      return Fail("more than one plugin given: '" + arg + "'");
    } else {
      plugin = arg;
    }
  }
  if (plugin.empty()) return Fail("no plugin given (see hostsim inspect --help)");

  hostsim::Host host(options);
  std::string error;
  if (!host.load(plugin, &error)) return Fail(error);
  const hostsim::Registration& registration = host.registration();
  std::string report = json ? hostsim::RegistrationJson(registration) + "\n"
                            : hostsim::RegistrationText(registration);
  std::fputs(report.c_str(), stdout);
  return 0;
}
