// hostsim run: load a plugin as a host of a given version and run a host script
// against it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/commands.h"
#include "host/options.h"
#include "host/script.h"
#include "platform/control.h"

namespace {

const char kRunHelp[] =
    "usage: hostsim run [--host-version V|none|nan] [--withhold NAME]... PLUGIN SCRIPT\n"
    "\n"
    "Loads PLUGIN as a host does and runs SCRIPT ('-' for standard input), one\n"
    "statement a line:\n"
    "\n"
    "  window NAME [frame X Y W H] [mask M] [screen X Y W H] [scale S | noscale]\n"
    "              [toolbar shown|hidden] [zoomed] [miniaturized]\n"
    "  window NAME nohandle\n"
    "  menubar H | menubar none\n"
    "  companion on|off|nil\n"
    "  folder NAME \"PATH\"\n"
    "  raise SELECTOR [on WINDOW] [nsexception \"NAME\" \"REASON\" | subclass | foreign]\n"
    "  WINDOW.Property = VALUE     WINDOW.Method(ARGS)     Global(ARGS)\n"
    "  print EXPR, ...             show WINDOW             log WINDOW\n"
    "  snapshot \"FILE.png\"         a screenshot of the display, FILE relative to the\n"
    "                              working directory (the Cocoa backend's hostsim only)\n"
    "  # comment\n"
    "\n"
    "The language in full (expressions, literals, byref arguments) is described in\n"
    "host/script_parser.h of the sources. Each line is read whole before any of it\n"
    "runs: a line that is not a statement runs nothing.\n"
    "\n"
    "Host exceptions print as 'exception: NAME: REASON' when raised. Exit status: 0\n"
    "when the script ran to its end, 2 for a script error (printed as\n"
    "'hostsim: SCRIPT:LINE: message' on standard error), 3 when an exception reached\n"
    "the host's top frame, where a real host would crash. A raise that never fired by\n"
    "the end of the script is a warning on standard error.\n"
    "\n"
    "  --host-version V   the version the host reports (default 2013.04); 'none' for a\n"
    "                     host without a version, 'nan' for one that is not a number\n"
    "  --withhold NAME    the host answers no entry point for NAME (repeatable)\n"
    "  --help             this text\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim run: %s\n", message.c_str());
  return 2;
}

bool ReadScript(const std::string& path, std::string* text) {
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    buffer << in.rdbuf();
  }
  *text = buffer.str();
  return true;
}

std::string DirectoryOf(const std::string& path) {
  if (path == "-") return ".";
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int RunCommand(int argc, char** argv) {
  hostsim::HostOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kRunHelp, stdout);
      return 0;
    } else if (std::string error; hostsim::ReadHostOption(argc, argv, &i, &options, &error)) {
      if (!error.empty()) return Fail(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option '" + arg + "' (see hostsim run --help)");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Fail("needs PLUGIN and SCRIPT (see hostsim run --help)");
  std::string script;
  if (!ReadScript(positional[1], &script)) {
    return Fail("cannot read " + positional[1] + ": " + std::strerror(errno));
  }

  hostsim::InstallCrashHandler(stdout);
  int status;
  {
    hostsim::Host host(options);
    std::string error;
    if (!host.load(positional[0], &error)) return Fail(error);
    hostsim::ScriptRunner runner(host, stdout, stderr, DirectoryOf(positional[1]));
    status = runner.run(script, positional[1] == "-" ? "standard input" : positional[1]);
  }
  platform_control::reset();
  std::fflush(stdout);
  return status;
}
