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
#include "host/inspect_help.h"  // kInspectHelp, written from docs/inspect.md
#include "host/options.h"
#include "host/supervisor.h"

namespace hostsim {

namespace {

// Pads to eight hex digits, so 4 reads "0x00000004". The ten characters and the terminator fit the
// 16-byte buffer.
std::string Hex(uint32_t flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", flags);
  return buffer;
}

// MethodsText calls this once to measure and again to print. The column fits only because both
// passes see the same escaped text, mark included.
std::string DeclarationText(const RegisteredMethod& method) {
  return Escaped(method.declaration) + (method.setter != nullptr ? "  [getter and setter]" : "");
}

// Works in two passes: the first finds the column width, the second prints a heading and the rows
// through one helper. An empty list prints nothing, not even the heading.
void MethodsText(std::ostringstream& out, const std::vector<RegisteredMethod>& methods) {
  if (methods.empty()) return;
  // Widths of 30, 50 and 95 give a column of 50: the 95 is over the limit of 80 and is left out,
  // so its flag word simply follows it. If every declaration is too wide, the column stays 0 and
  // no row is padded.
  size_t column = 0;
  for (const RegisteredMethod& method : methods) {
    const size_t width = DeclarationText(method).size();
    if (width <= kWidestDeclarationColumn && width > column) column = width;
  }
  // Captures the column by reference, so it may only be used once the loop above has settled the
  // width.
  auto line = [&](const std::string& declaration, const std::string& flags) {
    out << "  " << declaration;
    // The sizes are unsigned: without the comparison, a declaration wider than the column would
    // wrap the subtraction round to a huge count of blanks.
    out << std::string(declaration.size() < column ? column - declaration.size() : 0, ' ');
    out << "  " << flags << "\n";
  };
  line("declaration", "flag word");
  for (const RegisteredMethod& method : methods) line(DeclarationText(method), Hex(method.flags));
}

// Starts with a newline, so each definition is set off by a blank line from whatever was printed
// before it.
void DefinitionText(std::ostringstream& out, const char* kind, const RegisteredDefinition& d) {
  out << "\n"
      << kind << " " << Escaped(d.name) << ", version " << d.version << ", " << d.methods.size()
      << " methods" << (d.legacyLayout ? ", legacy layout" : "") << "\n";
  MethodsText(out, d.methods);
}

// Each route in words, and what a reader of its listings needs to know: what a
// flag word is and how the route makes its methods from the plugin's entries.
struct RouteWords {
  const char* route;
  const char* words;
  const char* notes;
};
// The route strings are lookup keys and must equal Registration::route exactly. Notes are printed
// as they stand, so each non-empty one has to end in its own newline.
const RouteWords kRouteWords[] = {
    {"class-extension", "the window entries as a class extension, the globals one by one",
     "flag word: the word the host receives with each method, beside its declaration.\n"
     "  The plugin gives it no meaning of its own: it hands over the word of the\n"
     "  method's table row, unchanged on this route.\n"
     "methods: a property is one method here, its getter and its setter under one\n"
     "  declaration ([getter and setter]). A module holds plain methods only, so the\n"
     "  module route makes two of each property and registers more methods than this\n"
     "  route from the same entries.\n"},
    {"module", "the window entries and the globals as modules of extension methods",
     "flag word: the word the host receives with each method, beside its declaration.\n"
     "  The plugin gives it no meaning of its own: it hands over the word of the\n"
     "  method's table row, with 0x10 added on this route.\n"
     "methods: a module holds plain methods only, so each property of the window\n"
     "  becomes two methods here, its setter (taking 'assigns value') and its getter,\n"
     "  where the class-extension route registers one method with both; and each\n"
     "  window method takes the window first ('extends ref as window').\n"},
    {"none", "nothing registered", ""},
};

// The comparison is case-sensitive. The result points into the constant table and stays valid; it
// is null for a route the table lacks, which both callers check for.
const RouteWords* FindRoute(const std::string& route) {
  for (const RouteWords& r : kRouteWords) {
    if (route == r.route) return &r;
  }
  return nullptr;
}

// A route without a table row is still printed, only without the words in parentheses. With a row
// the line reads, for example, "route: none (nothing registered)".
std::string RouteLine(const std::string& route) {
  const RouteWords* r = FindRoute(route);
  return "route: " + route + (r != nullptr ? std::string(" (") + r->words + ")" : "") + "\n";
}

// The record versions a plugin announces, each the layout of the definition
// records it hands over, with the hosts that read it.
struct RecordVersionWords {
  int32_t recordVersion;
  const char* words;
};
// Only announced versions are looked up here; a negative one is answered before the table is read.
// A version added here needs words that agree with kFirstCurrentLayout.
const RecordVersionWords kRecordVersionWords[] = {
    {9, "the legacy record layout, of hosts before 2012.0 or without a version number"},
    {10, "the current record layout, of hosts from 2012.0 up to 2013.0"},
    {11, "the current record layout, of hosts from 2013.0 up to 2013.03"},
    {12, "the current record layout, of hosts from 2013.03 up to 2013.04"},
    {13, "the current record layout, of hosts from 2013.04 on"},
};

// A negative version stands for none announced and gets a line of its own, which names 9 as the
// version used instead.
std::string RecordVersionLine(int32_t recordVersion) {
  if (recordVersion < 0)
    return "record version: not announced (read as 9: the legacy record layout)\n";
  // Starts from the words for an unlisted version, which a table match then replaces. So 14 is
  // described as taken in the current layout and 7 in the legacy one, split at
  // kFirstCurrentLayout.
  std::string words = recordVersion >= kFirstCurrentLayout
                          ? "a version that no host reads, taken as the current record layout"
                          : "a version that no host reads, taken as the legacy record layout";
  for (const RecordVersionWords& r : kRecordVersionWords) {
    if (r.recordVersion == recordVersion) words = r.words;
  }
  return "record version: " + std::to_string(recordVersion) + " (" + words + ")\n";
}

// The list of pairs becomes an object whose keys keep this order, which the help text promises.
// The setter's address is reduced to a yes or no, and the flag word stays a number rather than hex
// text.
nlohmann::ordered_json MethodJson(const RegisteredMethod& method) {
  return {{"declaration", method.declaration},
          {"flags", method.flags},
          {"hasSetter", method.setter != nullptr}};
}

// Starts from an explicit array so that an empty list comes out as [] and not as null.
nlohmann::ordered_json MethodsJson(const std::vector<RegisteredMethod>& methods) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const RegisteredMethod& method : methods) json.push_back(MethodJson(method));
  return json;
}

nlohmann::ordered_json DefinitionsJson(const std::vector<RegisteredDefinition>& definitions) {
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const RegisteredDefinition& d : definitions) {
    // The pairs together make one object, appended as a single array element.
    json.push_back({{"name", d.name},
                    {"version", d.version},
                    {"legacyLayout", d.legacyLayout},
                    {"methods", MethodsJson(d.methods)}});
  }
  return json;
}

}  // namespace

std::string JsonText(const nlohmann::ordered_json& value) {
  // An indent of -1 keeps everything on one line, and false leaves non-ASCII characters unescaped.
  // The replace handler matters because the library's default is to throw on bytes that are not
  // UTF-8.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Route and record version come first, then the notes, then the listings. Each part with nothing
// in it adds no text, so a host that received nothing gets just the two opening lines and any
// notes of its route.
std::string RegistrationText(const Registration& registration) {
  std::ostringstream out;
  out << RouteLine(registration.route) << RecordVersionLine(registration.recordVersion);
  // Said once, before the listings; the route "none" has no listing and no notes.
  if (const RouteWords* route = FindRoute(registration.route)) out << route->notes;
  for (const RegisteredDefinition& d : registration.classes)
    DefinitionText(out, "class extension", d);
  for (const RegisteredDefinition& d : registration.modules) DefinitionText(out, "module", d);
  if (!registration.methods.empty()) {
    out << "\nmethods registered one by one: " << registration.methods.size() << "\n";
    MethodsText(out, registration.methods);
  }
  return out.str();
}

// The keys are written in the order they are assigned here, so moving a line changes the output
// that the help text describes.
std::string RegistrationJson(const Registration& registration) {
  nlohmann::ordered_json json;
  json["route"] = registration.route;
  // A default-constructed value is JSON null, used when no version was announced. Both branches
  // are wrapped in the JSON type because the conditional needs one common type.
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

// Returns the usage and load error status, so that callers can print and leave in a single return
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim inspect: %s\n", message.c_str());
  return 2;
}

// An error in the command line: the message with the hint to the help.
int UsageError(const std::string& message) {
  return Fail(message + " (see hostsim inspect --help)");
}

}  // namespace

// Reads the whole command line first, so a usage error returns before any child process is
// started. The caller passes the subcommand's own name as argv[0], hence the loop from 1.
int InspectCommand(int argc, char** argv) {
  hostsim::HostOptions host;
  host.freshCopy = false;  // one load per process: the plugin file itself, no copy
  bool json = false;
  double timeout = 0;
  std::string plugin;
  bool options = true;  // until "--"
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string error;
    // The emptiness test has to come before arg[0] is looked at. After "--" every argument lands
    // here, so a plugin name may begin with a dash.
    if (!options || arg.empty() || arg[0] != '-') {
      if (!plugin.empty())
        return UsageError("more than one plugin given: " +
                          hostsim::Excerpt(arg, '\'', hostsim::kPathWhole, hostsim::kPathKept));
      plugin = arg;
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      // Ends the run at once: arguments after --help are not read, and no plugin is needed.
      std::fputs(kInspectHelp, stdout);
      return 0;
    } else if (arg == "--json") {
      json = true;
    } else if (hostsim::ReadHostOption(argc, argv, &i, &host, &error) ||
               hostsim::ReadTimeoutOption(argc, argv, &i, &timeout, &error)) {
      // A reader that returns true has recognised the option, and a message then means that its
      // value was wrong. Both readers get the address of i so that they can step over a value
      // given as a separate argument.
      if (!error.empty()) return UsageError(error);
    } else {
      return UsageError("unknown option " + hostsim::Excerpt(arg));
    }
  }
  if (plugin.empty()) return UsageError("no plugin given");

  // The plugin is loaded in a child process whose end is reported (host/supervisor.h).
  return hostsim::Supervise({"inspect", "", timeout}, [&] {
    // The host is created inside the callback, so it is built and loads the plugin in the child
    // process. The registration below is a reference into it and must be used before the callback
    // returns.
    hostsim::Host loaded(host);
    std::string error;
    if (!loaded.load(plugin, &error)) return Fail(error);
    const hostsim::Registration& registration = loaded.registration();
    // The JSON text has no newline of its own and gets one here; the plain text already ends each
    // of its lines.
    std::string report = json ? hostsim::RegistrationJson(registration) + "\n"
                              : hostsim::RegistrationText(registration);
    // Written with fputs and not as a format string, because declarations from the plugin may
    // contain percent signs.
    std::fputs(report.c_str(), stdout);
    return 0;
  });
}
