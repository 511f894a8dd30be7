// The supervising process of the commands that load a plugin (see supervisor.h).
//
// A child process, not handlers in the process that runs the plugin: the kernel
// reports every way a process ends to its parent, whatever the plugin did to the
// process first. In the process itself a crash may have spent the stack (an
// overflow needs an alternate stack), broken the heap, or replaced or blocked
// the handlers; an exit needs a hook, _exit an interposed symbol, and a raw
// exit_group system call passes both; a loop that blocks SIGALRM outlives an
// alarm. The parent reads what the child noted in a page they share, after the
// child has ended, so nothing is written or read while the other side runs.
#include "host/supervisor.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <regex>

namespace hostsim {

namespace {

// What the child notes for its parent.
struct Notes {
  volatile int inPlugin;  // plugin code runs as entry
  volatile int ended;     // the child ends by its own choice
  volatile int line;      // the script line running, or 0
  char entry[128];
};

Notes gLocalNotes;             // unsupervised: noted for no one
Notes* gNotes = &gLocalNotes;  // the shared page in a supervised child
const char* gLastEntry = nullptr;

std::string SignalName(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation != nullptr ? std::string("SIG") + abbreviation
                                 : "signal " + std::to_string(signal);
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string Entry(const Notes& notes) {
  return std::string(notes.entry, strnlen(notes.entry, sizeof notes.entry));
}

// Signals that come from outside rather than from a fault (a pipe closed under
// the output, the terminal, a kill): the command ends by the same signal, silently,
// as a program in a pipeline does.
bool FromOutside(int signal) {
  return signal == SIGPIPE || signal == SIGINT || signal == SIGHUP || signal == SIGTERM;
}

// The report of a child that did not end by its own choice, or of one that ran out
// of time; the status the command exits with.
int Report(const Supervision& supervision, const Notes& notes, int status, bool timedOut) {
  std::string where = notes.inPlugin ? Entry(notes) : "";
  if (timedOut) {
    std::string prefix = !supervision.script.empty() && notes.line > 0
                             ? "hostsim: " + supervision.script + ":" + std::to_string(notes.line)
                             : "hostsim " + supervision.command;
    std::fprintf(stderr, "%s: timed out after %s s %s\n", prefix.c_str(),
                 Seconds(supervision.timeoutSeconds).c_str(),
                 where.empty() ? "while no plugin code ran" : ("in " + where).c_str());
    return kTimeoutStatus;
  }
  if (WIFSIGNALED(status)) {
    std::string in = !where.empty() ? where
                     : notes.ended  ? "the end of the process"
                                    : "hostsim, outside plugin code";
    std::fprintf(stderr, "crash: %s in %s\n", SignalName(WTERMSIG(status)).c_str(), in.c_str());
    return kCrashStatus;
  }
  int code = WEXITSTATUS(status);
  if (!where.empty()) {
    std::fprintf(stderr, "crash: the plugin ended the process in %s with status %d\n",
                 where.c_str(), code);
  } else {
    std::fprintf(stderr, "crash: the process ended with status %d outside plugin code\n", code);
  }
  return kCrashStatus;
}

// Waits for the child, at most seconds (0: without end). False when the time ran out.
bool WaitForChild(pid_t child, double seconds, const sigset_t& childSignal, int* status) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(seconds);
  deadline.tv_nsec += static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  for (;;) {
    pid_t ended = waitpid(child, status, WNOHANG);
    if (ended == child) return true;
    if (ended < 0 && errno != EINTR) {
      *status = 0;
      return true;
    }
    if (seconds <= 0) {
      sigwaitinfo(&childSignal, nullptr);
      continue;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    double left = static_cast<double>(deadline.tv_sec - now.tv_sec) +
                  static_cast<double>(deadline.tv_nsec - now.tv_nsec) / 1e9;
    if (left <= 0) return false;
    timespec wait{static_cast<time_t>(left), static_cast<long>((left - std::floor(left)) * 1e9)};
    sigtimedwait(&childSignal, nullptr, &wait);
  }
}

}  // namespace

void EnterPlugin(const char* entry) {
  if (entry != gLastEntry) {
    std::strncpy(gNotes->entry, entry, sizeof gNotes->entry - 1);
    gLastEntry = entry;
  }
  gNotes->inPlugin = 1;
}

void LeavePlugin() { gNotes->inPlugin = 0; }

void NoteScriptLine(int line) { gNotes->line = line; }

void EndProcess(int status) {
  gNotes->ended = 1;
  _exit(status);
}

int Supervise(const Supervision& supervision, const std::function<int()>& body) {
  void* page =
      mmap(nullptr, sizeof(Notes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    std::fprintf(stderr, "hostsim %s: cannot start the plugin's process: %s\n",
                 supervision.command.c_str(), std::strerror(errno));
    return 2;
  }
  auto* notes = new (page) Notes{};
  // SIGCHLD held, so that the parent waits for it; its default action, so that the
  // child is not reaped unseen.
  signal(SIGCHLD, SIG_DFL);
  sigset_t childSignal, before;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, &before);
  std::fflush(nullptr);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "hostsim %s: cannot start the plugin's process: %s\n",
                 supervision.command.c_str(), std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    // The child goes when its parent goes, killed or not.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kCrashStatus);
    gNotes = notes;
    int status = body();
    std::fflush(nullptr);
    LeavePlugin();
    notes->ended = 1;
    std::exit(status);
  }
  int status = 0;
  bool inTime = WaitForChild(child, supervision.timeoutSeconds, childSignal, &status);
  if (!inTime) {
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (inTime && notes->ended && WIFEXITED(status)) return WEXITSTATUS(status);
  if (inTime && WIFSIGNALED(status) && FromOutside(WTERMSIG(status))) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return Report(supervision, *notes, status, !inTime);
}

bool ParseTimeout(const std::string& text, double* seconds) {
  static const std::regex kSeconds("[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, kSeconds)) return false;
  *seconds = std::strtod(text.c_str(), nullptr);
  return *seconds > 0 && *seconds < 1e9;
}

}  // namespace hostsim
