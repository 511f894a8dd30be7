// hostsim: a simulated host for the plugin. Dispatches to its subcommands.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/commands.h"
#include "host/excerpt.h"
#include "host/supervisor.h"

namespace {

// The function gets its arguments with the subcommand's name as argv[0], like a main of its own.
struct Subcommand {
  const char* name;
  int (*function)(int argc, char** argv);
  const char* help;
};

// Both the help listing and Dispatch read this table, so a new row is enough to add a command. The
// rows' order is the order in the help.
const Subcommand kSubcommands[] = {
    {"inspect", InspectCommand, "load a plugin and show what it registered with the host"},
    {"run", RunCommand, "load a plugin and run a host script against it"},
};

void Usage(FILE* out) {
  std::fputs("usage: hostsim COMMAND [OPTIONS]...\n       hostsim --version\n\ncommands:\n", out);
  for (const Subcommand& command : kSubcommands) {
    // Names are padded to ten characters: "run" is followed by seven blanks and the two fixed
    // ones. A longer name would push its help text out of line.
    std::fprintf(out, "  %-10s %s\n", command.name, command.help);
  }
  std::fputs(
      "\n'hostsim COMMAND --help' describes a command's options.\n"
      "\n"
      "Exit status (every message one line on standard error):\n"
      "  0    the command did what it was asked\n"
      "  2    a usage error ('hostsim: message (see hostsim --help)', or the command's\n"
      "       own, ending '(see hostsim COMMAND --help)'), a plugin that cannot be\n"
      "       loaded, a script error ('hostsim: SCRIPT:LINE: message'), or standard\n"
      "       output that cannot take the output (a full disk, a closed descriptor)\n"
      "  3    a crash in plugin code or an exception at the host's top frame ('crash: ...'):\n"
      "       a fatal signal, an exit, a stop, a C++ exception, standard output closed\n"
      "  124  the time given with --timeout ran out\n"
      "A signal sent to hostsim itself ends it by the same signal, silently.\n",
      out);
}

// What hostsim printed itself (a help text, its version) is out, or the status
// says it is not: a full disk or a closed standard output is an error.
int Finish(int status) {
  // Output may sit in the buffer until the flush, so a full disk can first show here. ferror also
  // catches a write that failed earlier, even when the last flush succeeds.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  // Saved before fprintf, which may change errno itself.
  const int cause = errno;
  std::fprintf(stderr, "hostsim: cannot write standard output: %s\n",
               cause == EBADF ? "it is closed" : std::strerror(cause));
  return hostsim::kErrorStatus;
}

// The built-in words are tested before the table, so a subcommand called "help" could never be
// reached.
int Dispatch(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("hostsim: no command given (see hostsim --help)\n", stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    Usage(stdout);
    return 0;
  }
  if (name == "--version") {
    if (argc > 2) {
      std::fprintf(stderr, "hostsim: --version takes no argument, not %s (see hostsim --help)\n",
                   hostsim::Excerpt(argv[2]).c_str());
      return 2;
    }
    std::printf("hostsim %s\n", HOSTSIM_VERSION);
    return 0;
  }
  for (const Subcommand& command : kSubcommands) {
    // Drops the program name: for "hostsim run x", argc goes from 3 to 2 and argv[0] becomes
    // "run".
    if (name == command.name) return command.function(argc - 1, argv + 1);
  }
  // An empty name is tested before its first character is read, and is reported as a command.
  std::fprintf(stderr, "hostsim: unknown %s %s (see hostsim --help)\n",
               !name.empty() && name[0] == '-' ? "option" : "command",
               hostsim::Excerpt(name).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hostsim::HoldStandardDescriptors();
  // The status of whichever command ran passes through Finish, so lost output turns even a success
  // into an error.
  return Finish(Dispatch(argc, argv));
}
