// hostsim run: load a plugin as a host of a given version and run a host script
// against it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/options.h"
#include "host/script.h"
#include "host/transcript.h"
#include "platform/control.h"

namespace {

const char kRunHelp[] =
    "usage: hostsim run [--host-version V|none|nan] [--withhold NAME]... [--transcript]\n"
    "                   PLUGIN SCRIPT\n"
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
    "  raise SELECTOR [on WINDOW] [nsexception \"NAME\" \"REASON\" | subclass | foreign | nil]\n"
    "  WINDOW.Property = VALUE     WINDOW.Method(ARGS)     Global(ARGS)\n"
    "  print EXPR, ...             show WINDOW\n"
    "  log WINDOW [all]            the messages the NSWindow got since the last log;\n"
    "                              all: its toolbar's and its screen's too, in the\n"
    "                              order sent\n"
    "  log application             the messages NSApp and its main menu got, in the\n"
    "                              order sent\n"
    "  snapshot \"FILE.png\"         a screenshot of the display, FILE relative to the\n"
    "                              working directory (the Cocoa backend's hostsim only)\n"
    "  # comment\n"
    "\n"
    "A Boolean is the host's byte: Boolean(N) sends the byte N (-128 to 255) where\n"
    "True sends 1, and Byte(B) is the byte a Boolean B holds, as answered\n"
    "(print Byte(w.IsResizableQVR)); print shows any nonzero byte as True.\n"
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
    "  --host-version V   the version the host reports (default 2013.04), a decimal\n"
    "                     number such as 2012.5 or -1; 'none' for a host without a\n"
    "                     version, 'nan' for one that is not a number\n"
    "  --withhold NAME    the host answers no entry point for NAME, one of the host's\n"
    "                     entry points (repeatable)\n"
    "  --transcript       echo each statement ('> STATEMENT'), with the comment right\n"
    "                     above it, before what it prints\n"
    "  --help             this text\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim run: %s\n", message.c_str());
  return 2;
}

// Appends what in holds up to its end or the first chunk with a NUL byte (which
// no line may hold, so that a device without end is refused too). Answers 0, or
// the errno of a failed read.
int ReadUpToNul(std::FILE* in, std::string* text) {
  char buffer[1 << 16];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    text->append(buffer, got);
    if (std::memchr(buffer, '\0', got) != nullptr) return 0;
  }
  return std::ferror(in) != 0 ? errno : 0;
}

// The script's text, or false with the message for the user. A directory is
// refused: it would read as an empty script.
bool ReadScript(const std::string& path, std::string* text, std::string* error) {
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  bool directory = fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode);
  int cause = directory ? EISDIR : ReadUpToNul(in, text);
  if (in != stdin) std::fclose(in);
  size_t nul = text->find('\0');
  if (cause != 0) {
    *error = "cannot read " + path + ": " + std::strerror(cause);
  } else if (nul != std::string::npos) {
    long line = 1 + std::count(text->begin(), text->begin() + nul, '\n');
    *error = path + ": line " + std::to_string(line) + " holds a NUL byte";
  }
  return cause == 0 && nul == std::string::npos;
}

// The first bytes of a regular file, up to 4 KiB; "" for anything else (opened
// without blocking, so a FIFO is never waited on).
std::string FileStart(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat info;
  char buffer[4096];
  ssize_t got =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? read(fd, buffer, sizeof buffer) : 0;
  close(fd);
  return std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0);
}

bool IsElf(const std::string& start) {
  return start.compare(0, 4,
                       "\x7f"
                       "ELF") == 0;
}

// The message for a plugin and a script given the other way round: the script
// is an ELF file, or the plugin a text file (no NUL byte in its first bytes).
std::string SwappedArguments(const std::string& plugin, const std::string& script) {
  const char kOrder[] =
      ": the plugin comes before the script (hostsim run [OPTION]... PLUGIN SCRIPT)";
  if (script != "-" && IsElf(FileStart(script)))
    return script + " is an ELF file, not a script" + kOrder;
  std::string start = FileStart(plugin);
  if (!start.empty() && !IsElf(start) && start.find('\0') == std::string::npos)
    return plugin + " is a text file, not a plugin" + kOrder;
  return "";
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
  options.freshCopy = false;  // one load per process: the plugin file itself, no copy
  std::vector<std::string> positional;
  bool transcript = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kRunHelp, stdout);
      return 0;
    } else if (arg == "--transcript") {
      transcript = true;
    } else if (std::string error; hostsim::ReadHostOption(argc, argv, &i, &options, &error)) {
      if (!error.empty()) return Fail(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option '" + arg + "' (see hostsim run --help)");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() > 2) {
    return Fail("more than a plugin and a script given: '" + positional[2] +
                "' (see hostsim run --help)");
  }
  if (positional.size() != 2) return Fail("needs PLUGIN and SCRIPT (see hostsim run --help)");
  if (std::string swapped = SwappedArguments(positional[0], positional[1]); !swapped.empty())
    return Fail(swapped);
  std::string script;
  if (std::string error; !ReadScript(positional[1], &script, &error)) return Fail(error);

  hostsim::InstallCrashHandler(stdout);
  int status;
  {
    hostsim::Host host(options);
    std::string error;
    if (!host.load(positional[0], &error)) return Fail(error);
    hostsim::ScriptRunner runner(host, stdout, stderr, DirectoryOf(positional[1]));
    hostsim::Transcript echo(stdout);
    hostsim::ScriptRunner::LineHook hook;
    if (transcript) hook = [&echo](const std::string& line) { echo.line(line); };
    status = runner.run(script, positional[1] == "-" ? "standard input" : positional[1], hook);
  }
  platform_control::reset();
  std::fflush(stdout);
  return status;
}
