// The supervising process of the commands that load a plugin (see supervisor.h).
//
// A child process, not handlers in the process that runs the plugin: the kernel
// reports every way a process ends to its parent, whatever the plugin did to the
// process first. In the process itself a crash may have spent the stack (an
// overflow needs an alternate stack), broken the heap, or replaced or blocked
// the handlers; an exit needs a hook, _exit an interposed symbol, and a raw
// exit_group system call passes both; a loop that blocks SIGALRM outlives an
// alarm. The parent reads what the child noted in pages they share, after the
// child has ended, so nothing is written or read while the other side runs.
//
// The plugin runs in the child and may write anywhere in it, the shared pages
// included. So each value noted there carries its complement (a page written
// over reads as no value); the names of the entries are in pages the child keeps
// read-only, written by hostsim alone; and a clean end is the end marker the
// parent chose before the child started, with the status the child ended with.
#include "host/supervisor.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <regex>
#include <unordered_map>

#include "host/excerpt.h"

namespace hostsim {

namespace {

// A value with its complement: one that does not match is no value.
struct Checked {
  volatile uint32_t value;
  volatile uint32_t check;
};

void Set(Checked& slot, uint32_t value) {
  slot.value = value;
  slot.check = ~value;
}

bool Get(const Checked& slot, uint32_t* value) {
  uint32_t read = slot.value;
  if (slot.check != ~read) return false;
  *value = read;
  return true;
}

// What the child notes for its parent: the first shared page.
struct Notes {
  Checked entry;             // 0: no plugin code runs; else 1 + the index of its name
  Checked line;              // the script line running, or 0
  Checked reading;           // 1 while the script is read
  Checked status;            // the status the child chose to end with
  volatile uint64_t marker;  // the parent's end marker, once the child ends by its choice
};

// The names of the entries plugin code ran as, each as a message gives it; the
// pages after the first, read-only in the child but while hostsim adds a name.
constexpr size_t kNameBytes = 256;
constexpr uint32_t kNameCount = 255;
struct Names {
  Checked count;
  char text[kNameCount][kNameBytes];
};
const char* const kFixedEntries[] = {"the plugin's load", "REALPluginMain", "the plugin's unload"};

constexpr size_t kPageBytes = 4096;
constexpr size_t kNamesBytes = (sizeof(Names) + kPageBytes - 1) / kPageBytes * kPageBytes;
constexpr size_t kSharedBytes = kPageBytes + kNamesBytes;

Notes gLocalNotes;             // unsupervised: noted for no one
Notes* gNotes = &gLocalNotes;  // the shared page in a supervised child
Names* gNames = nullptr;       // the shared names in a supervised child
uint64_t gEndMarker = 0;       // the parent's, copied into the child
std::string gCommand;          // "run" or "inspect", for the child's messages

// In the child's own memory, for the messages the child prints itself.
const char* gLastEntry = nullptr;  // the entry plugin code ran as last
uint32_t gLastIndex = 0;
bool gInPlugin = false;
std::unordered_map<const char*, uint32_t>* gIndices = nullptr;  // by the name's address
bool gClosedAtStart[3] = {false, false, false};
bool gOutputFailed = false;

// The index of entry's name in the shared names, added if new; kNameCount when
// they are full.
uint32_t IndexOf(const char* entry) {
  if (gNames == nullptr) return 0;
  if (auto found = gIndices->find(entry); found != gIndices->end()) return found->second;
  const std::string text = Excerpt(entry, '\0');
  uint32_t count = 0;
  Get(gNames->count, &count);
  uint32_t index = 0;
  while (index < count && text != gNames->text[index]) ++index;
  if (index == count && count < kNameCount && text.size() < kNameBytes) {
    mprotect(gNames, kNamesBytes, PROT_READ | PROT_WRITE);
    std::memcpy(gNames->text[count], text.c_str(), text.size() + 1);
    Set(gNames->count, count + 1);
    mprotect(gNames, kNamesBytes, PROT_READ);
  } else if (index == count) {
    index = kNameCount;
  }
  (*gIndices)[entry] = index;
  return index;
}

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

void NoteEnd(int status) {
  Set(gNotes->status, static_cast<uint32_t>(status));
  gNotes->marker = gEndMarker;
}

// ---- In the child: the messages it prints itself ----

// Where plugin code runs, or ran last, for a line of the child's.
std::string ChildWhere() {
  if (gLastEntry == nullptr) return "hostsim, outside plugin code";
  return Excerpt(gLastEntry, '\0');
}

[[noreturn]] void ChildCrash(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "crash: %s\n", what.c_str());
  std::fflush(stderr);
  EndProcess(kCrashStatus);
}

// A write to standard output failed: the reader of a pipe went (the quiet end by
// SIGPIPE, as if the signal had not been ignored), the plugin closed the
// descriptor (its crash), or the caller's side cannot take it (a full disk, a
// descriptor closed when hostsim started).
[[noreturn]] void OutputFailed(int cause) {
  gOutputFailed = true;  // what is still buffered goes nowhere
  if (cause == EPIPE) {
    signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    raise(SIGPIPE);
  }
  if (cause == EBADF && !gClosedAtStart[STDOUT_FILENO]) {
    ChildCrash(
        gInPlugin ? "the plugin closed standard output in " + ChildWhere()
                  : "the plugin closed standard output (the last entry run: " + ChildWhere() + ")");
  }
  std::fprintf(stderr, "hostsim %s: cannot write standard output: %s\n", gCommand.c_str(),
               cause == EBADF ? "it was closed when hostsim started" : std::strerror(cause));
  std::fflush(stderr);
  EndProcess(kErrorStatus);
}

ssize_t WriteOutput(void*, const char* data, size_t size) {
  if (gOutputFailed) return static_cast<ssize_t>(size);
  for (size_t done = 0; done < size;) {
    ssize_t wrote = write(STDOUT_FILENO, data + done, size - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (wrote == 0 || errno != EINTR) {
      OutputFailed(wrote == 0 ? ENOSPC : errno);
    }
  }
  return static_cast<ssize_t>(size);
}

// Standard output, every write checked: what the script prints and what the
// plugin prints through stdio.
void CheckStandardOutput() {
  cookie_io_functions_t functions{nullptr, WriteOutput, nullptr, nullptr};
  FILE* out = fopencookie(nullptr, "w", functions);
  if (out == nullptr) return;
  setvbuf(out, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
  stdout = out;
}

// A C++ exception that no frame catches: out of REALPluginMain or the load, or
// out of a registered function, whose call lets none through (host/ffi_call.cpp).
[[noreturn]] void UncaughtCppException() {
  std::string what = "uncaught C++ exception";
  if (std::type_info* type = abi::__cxa_current_exception_type(); type != nullptr) {
    int failed = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &failed);
    std::string detail = Excerpt(failed == 0 && name != nullptr ? name : type->name(), '\0');
    std::free(name);
    try {
      std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
      detail += ": " + Excerpt(exception.what(), '\0');
    } catch (...) {
    }
    what += " (" + detail + ")";
  }
  ChildCrash(what + " in " + (gInPlugin ? ChildWhere() : "hostsim, outside plugin code"));
}

}  // namespace

void PluginThrew() { UncaughtCppException(); }

namespace {

// ---- In the parent ----

// The signals that end hostsim itself; it ends by the same signal, silently, once
// the plugin's processes are ended.
const int kOwnEndSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

// The entry the child noted: its name when hostsim noted one, "" when no plugin
// code ran, else that the entry is unknown.
std::string NotedWhere(const Notes& notes, const Names& names) {
  uint32_t entry = 0, count = 0;
  if (!Get(notes.entry, &entry)) return "an unknown entry";
  if (entry == 0) return "";
  if (!Get(names.count, &count) || count > kNameCount || entry > count) return "an unknown entry";
  const char* text = names.text[entry - 1];
  return Escaped(std::string(text, strnlen(text, kNameBytes)));
}

// The plugin's processes: its group once it has one, else the child alone.
void SignalPlugin(pid_t child, int signal) {
  if (getpgid(child) == child) {
    kill(-child, signal);
  } else {
    kill(child, signal);
  }
}

// Output into a pipe (or socket) whose reader has gone.
bool OutputReaderGone() {
  struct stat info;
  if (fstat(STDOUT_FILENO, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    return false;
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  return poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

[[noreturn]] void EndBySignal(int number) {
  signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  _exit(128 + number);
}

// The terminal suspends hostsim: the plugin's processes stop with it, and go on
// when it does.
void Suspend(pid_t child) {
  SignalPlugin(child, SIGSTOP);
  siginfo_t info{};
  // Its stop (not its end) is taken here, so that the wait does not see it as the
  // plugin's.
  while (waitid(P_PID, child, &info, WSTOPPED | WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  if (info.si_code == CLD_STOPPED) waitid(P_PID, child, &info, WSTOPPED);
  // A suspend the terminal sent the child too is this one.
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  timespec now{};
  while (sigtimedwait(&suspend, nullptr, &now) == SIGTSTP) {
  }
  raise(SIGSTOP);
  SignalPlugin(child, SIGCONT);
}

struct Waited {
  enum class Kind { Ended, Stopped, TimedOut, OwnSignal } kind;
  int signal = 0;
};

double SecondsLeft(const timespec& deadline) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(deadline.tv_sec - now.tv_sec) +
         static_cast<double>(deadline.tv_nsec - now.tv_nsec) / 1e9;
}

// Waits for the child to end or stop, for a signal to hostsim, or at most seconds
// (0: without end). The child is not reaped: its process group stays while it is
// a zombie.
Waited WaitForChild(pid_t child, double seconds, const sigset_t& waited) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(seconds);
  deadline.tv_nsec += static_cast<long>((seconds - std::floor(seconds)) * 1e9);
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  for (;;) {
    // A signal to hostsim first: the child may have ended by the same one.
    sigset_t pending;
    sigpending(&pending);
    for (int own : kOwnEndSignals) {
      if (sigismember(&pending, own)) return {Waited::Kind::OwnSignal, own};
    }
    siginfo_t info{};
    if (waitid(P_PID, child, &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      if (info.si_code != CLD_STOPPED) return {Waited::Kind::Ended};
      // Stopped while it is still in hostsim's group: the terminal's job control
      // (a read of the terminal from the background), which stops hostsim too.
      if (getpgid(child) != child) {
        Suspend(child);
        continue;
      }
      return {Waited::Kind::Stopped, info.si_status};
    }
    int got;
    if (seconds <= 0) {
      got = sigwaitinfo(&waited, nullptr);
    } else {
      double left = SecondsLeft(deadline);
      if (left <= 0) return {Waited::Kind::TimedOut};
      timespec wait{static_cast<time_t>(left), static_cast<long>((left - std::floor(left)) * 1e9)};
      got = sigtimedwait(&waited, nullptr, &wait);
    }
    if (got == SIGTSTP) Suspend(child);
    for (int own : kOwnEndSignals) {
      if (got == own) return {Waited::Kind::OwnSignal, own};
    }
  }
}

// The report of a child that did not end by its own choice; the status the
// command exits with.
int Report(const Notes& notes, const Names& names, int status) {
  std::string where = NotedWhere(notes, names);
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "crash: %s in %s\n", SignalName(WTERMSIG(status)).c_str(),
                 where.empty() ? "hostsim, outside plugin code" : where.c_str());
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

int ReportTimeout(const Supervision& supervision, const Notes& notes, const Names& names) {
  std::string where = NotedWhere(notes, names);
  uint32_t line = 0, reading = 0;
  bool atLine = Get(notes.line, &line) && line > 0 && !supervision.script.empty();
  std::string prefix = atLine ? "hostsim: " + supervision.script + ":" + std::to_string(line)
                              : "hostsim " + supervision.command;
  std::string doing = !where.empty() ? "in " + where
                      : Get(notes.reading, &reading) && reading == 1
                          ? "while reading " + supervision.script
                          : "while no plugin code ran";
  std::fprintf(stderr, "%s: timed out after %s s %s\n", prefix.c_str(),
               Seconds(supervision.timeoutSeconds).c_str(), doing.c_str());
  return kTimeoutStatus;
}

uint64_t NewEndMarker() {
  uint64_t marker = 0;
  if (getrandom(&marker, sizeof marker, GRND_NONBLOCK) != sizeof marker) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    marker = (static_cast<uint64_t>(now.tv_nsec) << 32) ^ static_cast<uint64_t>(now.tv_sec) ^
             static_cast<uint64_t>(getpid());
  }
  return marker | 1;  // never 0, the value of a page nothing wrote
}

[[noreturn]] void RunChild(const std::function<int()>& body, const sigset_t& before, pid_t parent,
                           void* shared) {
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // The child goes when its parent goes, killed or not.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(kCrashStatus);
  gNotes = static_cast<Notes*>(shared);
  gNames = reinterpret_cast<Names*>(static_cast<char*>(shared) + kPageBytes);
  mprotect(gNames, kNamesBytes, PROT_READ);
  gIndices = new std::unordered_map<const char*, uint32_t>();
  std::set_terminate(UncaughtCppException);
  CheckStandardOutput();
  int status = body();
  std::fflush(nullptr);
  LeavePlugin();
  NoteEnd(status);
  // What runs from here is the plugin's unload: exit handlers, static destructors.
  EnterPlugin(kFixedEntries[2]);
  std::exit(status);
}

}  // namespace

void EnterPlugin(const char* entry) {
  if (entry != gLastEntry) {
    gLastIndex = IndexOf(entry);
    gLastEntry = entry;
  }
  gInPlugin = true;
  Set(gNotes->entry, gLastIndex + 1);
}

void LeavePlugin() {
  gInPlugin = false;
  Set(gNotes->entry, 0);
}

void NoteScriptLine(int line) { Set(gNotes->line, static_cast<uint32_t>(line)); }

void NoteReadingScript(bool reading) { Set(gNotes->reading, reading ? 1 : 0); }

void StartPluginGroup() {
  if (gNames == nullptr) return;
  setpgid(0, 0);
  // Out of the terminal's foreground: its reads and writes are not job control's
  // stops, which the parent would take for the plugin's.
  signal(SIGTTIN, SIG_IGN);
  signal(SIGTTOU, SIG_IGN);
}

void EndProcess(int status) {
  NoteEnd(status);
  _exit(status);
}

void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Opened for the other direction: every read or write fails with EBADF.
    int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
    gClosedAtStart[fd] = true;
  }
}

int Supervise(const Supervision& supervision, const std::function<int()>& body) {
  void* shared =
      mmap(nullptr, kSharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::fprintf(stderr, "hostsim %s: cannot start the plugin's process: %s\n",
                 supervision.command.c_str(), std::strerror(errno));
    return kErrorStatus;
  }
  auto* notes = new (shared) Notes{};
  auto* names = new (static_cast<char*>(shared) + kPageBytes) Names{};
  Set(notes->entry, 0);
  Set(notes->line, 0);
  Set(notes->reading, 0);
  uint32_t fixed = 0;
  for (const char* entry : kFixedEntries) std::strcpy(names->text[fixed++], entry);
  Set(names->count, fixed);
  gEndMarker = NewEndMarker();
  gCommand = supervision.command;
  // SIGCHLD and hostsim's own signals held, so that the parent waits for them;
  // SIGCHLD's default action, so that the child is not reaped unseen.
  signal(SIGCHLD, SIG_DFL);
  sigset_t waited, before;
  sigemptyset(&waited);
  sigaddset(&waited, SIGCHLD);
  sigaddset(&waited, SIGTSTP);
  for (int own : kOwnEndSignals) sigaddset(&waited, own);
  sigprocmask(SIG_BLOCK, &waited, &before);
  std::fflush(nullptr);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "hostsim %s: cannot start the plugin's process: %s\n",
                 supervision.command.c_str(), std::strerror(errno));
    return kErrorStatus;
  }
  if (child == 0) RunChild(body, before, parent, shared);
  // A report on a standard error whose reader has gone ends no sooner: the status
  // carries the verdict.
  signal(SIGPIPE, SIG_IGN);
  Waited waitedFor = WaitForChild(child, supervision.timeoutSeconds, waited);
  // The plugin's processes end with the run: any it started, and the child itself
  // unless it has ended.
  SignalPlugin(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (waitedFor.kind == Waited::Kind::OwnSignal) EndBySignal(waitedFor.signal);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (waitedFor.kind == Waited::Kind::TimedOut) return ReportTimeout(supervision, *notes, *names);
  if (waitedFor.kind == Waited::Kind::Stopped) {
    std::string where = NotedWhere(*notes, *names);
    std::fprintf(stderr, "crash: the plugin stopped its process in %s\n",
                 where.empty() ? "hostsim, outside plugin code" : where.c_str());
    return kCrashStatus;
  }
  uint32_t chosen = 0;
  if (notes->marker == gEndMarker && Get(notes->status, &chosen) && WIFEXITED(status) &&
      static_cast<uint32_t>(WEXITSTATUS(status)) == chosen)
    return WEXITSTATUS(status);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE && OutputReaderGone())
    EndBySignal(SIGPIPE);
  return Report(*notes, *names, status);
}

bool ParseTimeout(const std::string& text, double* seconds) {
  static const std::regex kSeconds("[0-9]+(\\.[0-9]+)?");
  if (!std::regex_match(text, kSeconds)) return false;
  *seconds = std::strtod(text.c_str(), nullptr);
  return *seconds > 0 && *seconds < kLongestTimeout;
}

}  // namespace hostsim
