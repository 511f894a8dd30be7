// Host scripts: a program for the simulated host, one statement a line, that
// makes windows and folder items, drives the plugin's methods and properties the
// way a host program does, and prints what it reads.
//
//   window NAME [frame X Y W H] [mask M] [screen X Y W H] [scale S | noscale]
//               [toolbar shown|hidden] [zoomed] [miniaturized]
//   window NAME nohandle              a host Window with no NSWindow (Handle 0)
//   menubar H | menubar none          the application's main menu and its height
//   companion on|off|nil              the companion plugin part from here on
//   folder NAME "PATH"                a host FolderItem (relative to the script)
//   raise SELECTOR [on WINDOW] [nsexception "NAME" "REASON" | subclass | foreign]
//                                     the next send of SELECTOR raises
//   WINDOW.Property = VALUE
//   WINDOW.Method(ARGS) | WINDOW.Method
//   Global(ARGS) | Global
//   print EXPR, ...                   values on one line, separated by blanks
//   show WINDOW                       the NSWindow's whole state on one line
//   log WINDOW [all]                  messages the NSWindow got since the last log;
//                                     all: its toolbar's and screen's too
//   log application                   messages NSApp and its main menu got
//   # comment
//
// EXPR is a literal (True, False, Nil, 42, &hFF, -10.75, "text"), a folder or
// variable name, a property read or a call. A byref argument is a variable name;
// the variable is made (an integer, 0) on first use.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/declaration.h"
#include "host/ffi_call.h"
#include "host/host.h"
#include "platform/platform.h"

namespace hostsim {

// One function the host can call for a name: a method, a getter or a setter.
struct HostCallable {
  std::string declaration;                  // as registered
  std::vector<DeclaredParameter> parameters;  // those a program passes (not the window)
  CallSignature signature;                    // at the C level, the window first
  void* function = nullptr;
};

// A name a program uses: a method or a property, of a window or global. Built
// alike from a class extension row (one declaration, getter and setter) and from
// module methods (an extends getter and an extends/assigns setter).
struct HostEntry {
  std::string name;  // as declared
  bool onWindow = false;
  std::optional<HostCallable> getter;  // the method, or the property's getter
  std::optional<HostCallable> setter;
  std::string unreadable;  // why a declaration of this name could not be read
};

class MethodTable {
 public:
  // Problems found on the way (unreadable declarations, names registered twice)
  // go to warnings; the rest of the table is still built.
  static MethodTable FromRegistration(const Registration& registration,
                                      std::vector<std::string>* warnings);
  const HostEntry* find(const std::string& name) const;  // case-insensitive; null if none
  const std::map<std::string, HostEntry>& entries() const { return entries_; }

 private:
  void add(const RegisteredMethod& method, bool classWindow, std::vector<std::string>* warnings);
  std::map<std::string, HostEntry> entries_;  // keyed by the lower-case name
};

class ScriptRunner {
 public:
  // out: what the script prints and the host exceptions; err: script errors.
  // baseDirectory: where relative folder paths start.
  ScriptRunner(Host& host, FILE* out, FILE* err, std::string baseDirectory);
  ~ScriptRunner();  // gives back every host object the script holds
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Called with each line of the script before it runs (a transcript).
  using LineHook = std::function<void(const std::string& line)>;

  // Runs the script. Answers 0 when it ran to its end, 2 after a script error
  // ("hostsim: LINE: message" on err), 3 when an exception reached the host's top
  // frame ("crash: ..." on out).
  int run(const std::string& script, const LineHook& hook = {});

  const MethodTable& methods() const { return methods_; }

  // "crash: uncaught foreign exception in METHOD" for a foreign object, the
  // exception's name and reason for an NSException.
  static std::string CrashText(NSObjectRef raised, const char* method);

 private:
  class Interpreter;
  MethodTable methods_;
  std::unique_ptr<Interpreter> interpreter_;
};

}  // namespace hostsim

namespace hostsim {

// Where a real runtime would terminate the process for an object raised with no
// frame to catch it, print "crash: ..." on out and end the process with status 3.
void InstallCrashHandler(FILE* out);

}  // namespace hostsim
