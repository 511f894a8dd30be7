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
#include "host/excerpt.h"
#include "host/options.h"
#include "host/run_help.h"  // kRunHelp, written from docs/script-language.md
#include "host/script.h"
#include "host/script_lexer.h"
#include "host/supervisor.h"
#include "host/transcript.h"
#include "platform/control.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hostsim run: %s\n", message.c_str());
  return 2;
}

// An error in the command line: the message with the hint to the help.
int UsageError(const std::string& message) { return Fail(message + " (see hostsim run --help)"); }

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

// The script's name as messages give it.
std::string ScriptName(const std::string& path) {
  return path == "-" ? "standard input" : hostsim::PathText(path);
}

// The line of text that holds offset, counted as the script runner counts lines.
int LineAt(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t start = 0, next; hostsim::script::LineEnd(text, start, &next) < offset; start = next)
    ++line;
  return line;
}

// The script's text, or false with the message for the user (for a NUL byte, a
// script error at its line: "SCRIPT:LINE: ..."; *atLine is set). A directory is
// refused: it would read as an empty script.
bool ReadScript(const std::string& path, std::string* text, std::string* error, bool* atLine) {
  std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read " + hostsim::PathText(path) + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  bool directory = fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode);
  int cause = directory ? EISDIR : ReadUpToNul(in, text);
  if (in != stdin) std::fclose(in);
  size_t nul = text->find('\0');
  if (cause != 0) {
    *error = "cannot read " + hostsim::PathText(path) + ": " + std::strerror(cause);
  } else if (nul != std::string::npos) {
    *atLine = true;
    *error = ScriptName(path) + ":" + std::to_string(LineAt(*text, nul)) +
             ": a NUL byte, which no line may hold";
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
    return hostsim::PathText(script) + " is an ELF file, not a script" + kOrder;
  std::string start = FileStart(plugin);
  if (!start.empty() && !IsElf(start) && start.find('\0') == std::string::npos)
    return hostsim::PathText(plugin) + " is a text file, not a plugin" + kOrder;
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
  hostsim::HostOptions host;
  host.freshCopy = false;  // one load per process: the plugin file itself, no copy
  std::vector<std::string> positional;
  bool transcript = false;
  double timeout = 0;
  bool options = true;  // until "--"
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string error;
    if (!options || arg == "-" || arg.empty() || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kRunHelp, stdout);
      return 0;
    } else if (arg == "--transcript") {
      transcript = true;
    } else if (hostsim::ReadHostOption(argc, argv, &i, &host, &error) ||
               hostsim::ReadTimeoutOption(argc, argv, &i, &timeout, &error)) {
      if (!error.empty()) return UsageError(error);
    } else {
      return UsageError("unknown option " + hostsim::Excerpt(arg));
    }
  }
  if (positional.size() > 2) {
    return UsageError(
        "more than a plugin and a script given: " +
        hostsim::Excerpt(positional[2], '\'', hostsim::kPathWhole, hostsim::kPathKept));
  }
  if (positional.size() != 2) return UsageError("needs PLUGIN and SCRIPT");
  if (std::string swapped = SwappedArguments(positional[0], positional[1]); !swapped.empty())
    return UsageError(swapped);
  const std::string name = ScriptName(positional[1]);

  // The script is read, the plugin loaded and the script run in a child process
  // whose end is reported (host/supervisor.h); --timeout covers them all.
  return hostsim::Supervise({"run", name, timeout}, [&] {
    std::string script;
    bool atLine = false;
    hostsim::NoteReadingScript(true);
    if (std::string error; !ReadScript(positional[1], &script, &error, &atLine)) {
      if (!atLine) return Fail(error);
      std::fprintf(stderr, "hostsim: %s\n", error.c_str());
      return 2;
    }
    hostsim::NoteReadingScript(false);
    hostsim::InstallCrashHandler(stderr);
    int status;
    {
      hostsim::Host plugin(host);
      std::string error;
      if (!plugin.load(positional[0], &error)) return Fail(error);
      hostsim::ScriptRunner runner(plugin, stdout, stderr, DirectoryOf(positional[1]));
      hostsim::Transcript echo(stdout);
      hostsim::ScriptRunner::LineHook hook;
      if (transcript) hook = [&echo](const std::string& line) { echo.line(line); };
      status = runner.run(script, name, hook);
    }
    platform_control::reset();
    std::fflush(stdout);
    return status;
  });
}
