// Running plugin code where its end can be reported. The commands that load a
// plugin run the load and everything after it in a child process; the command's
// own process waits for it and says how it ended when plugin code ended it: a
// fatal signal ("crash: SIGSEGV in ENTRY", exit 3), the plugin ending the process
// itself ("crash: the plugin ended the process in ENTRY with status N", exit 3),
// or the time given with --timeout running out (the entry named, exit 124).
//
// The child notes the entry it is in before plugin code runs and clears it after;
// outside a supervised command (the tests' own hosts) the notes go nowhere.
#pragma once

#include <functional>
#include <string>

namespace hostsim {

// The exit status when the time given with --timeout ran out (as timeout(1)'s).
constexpr int kTimeoutStatus = 124;
// The exit status when plugin code crashed or ended the process, or an exception
// reached the host's top frame.
constexpr int kCrashStatus = 3;

// Plugin code starts to run as ENTRY (a registered name, "REALPluginMain" or "the
// plugin's load"), and stops. Cheap: a call's hot path goes through them.
void EnterPlugin(const char* entry);
void LeavePlugin();
// The script line running now, for a timeout's message.
void NoteScriptLine(int line);

// Ends the process with status, as hostsim's own choice (not the plugin's), with
// nothing more run; for the end that follows a "crash: ..." line printed by hostsim.
[[noreturn]] void EndProcess(int status);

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
// decimal number of seconds.
bool ParseTimeout(const std::string& text, double* seconds);

}  // namespace hostsim
