// Running plugin code where its end can be reported. The commands that load a
// plugin run the load and everything after it in a child process; the command's
// own process waits for it and says how it ended when plugin code ended it, on
// one line of standard error:
//   a fatal signal, one the plugin raised or sent included ("crash: SIGSEGV in
//   ENTRY", exit 3); the plugin ending the process itself ("crash: the plugin
//   ended the process in ENTRY with status N", exit 3), in the plugin's unload
//   too (its exit handlers and static destructors, after the script); the plugin
//   stopping its process ("crash: the plugin stopped its process in ENTRY", exit
//   3); a C++ exception out of plugin code ("crash: uncaught C++ exception (TYPE:
//   WHAT) in ENTRY", exit 3); a write to standard output that fails (exit 3 where
//   the plugin closed it, exit 2 where the caller's side failed); the time given
//   with --timeout running out (the entry named, exit 124).
// A signal that hostsim itself received (a terminal's interrupt, a kill of
// hostsim) ends it by the same signal, silently, as does a write into an output
// pipe whose reader has gone; a terminal's suspend suspends the plugin's
// processes with hostsim. The plugin's processes run in a process group of their
// own, ended with the run.
//
// The child notes the entry it is in before plugin code runs and clears it after;
// outside a supervised command (the tests' own hosts) the notes go nowhere. What
// the child notes is a hint: a clean end needs the end marker the parent chose,
// and an entry name is printed only when hostsim noted it.
#pragma once

#include <functional>
#include <string>

namespace hostsim {

// The exit status when the time given with --timeout ran out (as timeout(1)'s).
constexpr int kTimeoutStatus = 124;
// The exit status when plugin code crashed or ended the process, or an exception
// reached the host's top frame.
constexpr int kCrashStatus = 3;
// The exit status of a usage error, a plugin that cannot be loaded, a script
// error, or output that the caller's side could not take.
constexpr int kErrorStatus = 2;
// The longest --timeout, in seconds (below it).
constexpr double kLongestTimeout = 1e9;

// Plugin code starts to run as ENTRY (a registered name, "REALPluginMain", "the
// plugin's load" or "the plugin's unload"), and stops. Cheap: a call's hot path
// goes through them.
void EnterPlugin(const char* entry);
void LeavePlugin();
// The script line running now, for a timeout's message.
void NoteScriptLine(int line);
// hostsim reads the script (true) or has read it (false), for a timeout's message.
void NoteReadingScript(bool reading);
// The plugin's processes go into a process group of their own, from its load on
// (after the script is read: a script from the terminal is read in hostsim's
// group). Nothing outside a supervised command.
void StartPluginGroup();

// Ends the process with status, as hostsim's own choice (not the plugin's), with
// nothing more run; for the end that follows a "crash: ..." line printed by hostsim.
[[noreturn]] void EndProcess(int status);

// Called in the catch of a C++ exception out of plugin code: reports it as the
// plugin's crash ('crash: uncaught C++ exception (TYPE: WHAT) in ENTRY') and ends
// the process. Plugin calls catch std::exception only, so that an Objective-C
// exception, which the unwinder carries as a foreign exception on the Cocoa
// backend, still reaches the host's exception frame above them; another C++
// exception ends the process through std::terminate, reported alike.
[[noreturn]] void PluginThrew();

// Called first by main: standard input, output or error closed when hostsim
// starts is held open on a descriptor that fails every read and write, so that no
// file opened later takes its number and a write to it is the caller's failure.
void HoldStandardDescriptors();

struct Supervision {
  std::string command;        // "run" or "inspect", for messages
  std::string script;         // the script's name as messages give it, or "" for none
  double timeoutSeconds = 0;  // 0: no timeout
};

// Runs body in a child process and answers the status the command exits with: the
// child's own when it ended by its own choice (body's status, or a status hostsim
// chose), else the report's (3 or 124), with its line printed on standard error.
int Supervise(const Supervision& supervision, const std::function<int()>& body);

// The time a --timeout value gives, or false for one that is not a positive
// decimal number of seconds below kLongestTimeout.
bool ParseTimeout(const std::string& text, double* seconds);

}  // namespace hostsim
