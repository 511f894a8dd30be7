// Host scripts: a program for the simulated host, one statement a line, that
// makes windows and folder items, drives the plugin's methods and properties the
// way a host program does, and prints what it reads. The language is described
// in docs/script-language.md. A script goes through one stage per file:
//
//   host/script_lexer.h        a line to tokens
//   host/script_parser.h       tokens to a statement
//   host/script_values.h       the values and their conversions at the C boundary
//   host/script_interpreter.h  runs the statements against the host and the plugin
//                              (its files: the run, statements, evaluation, format)
//   host/method_table.h        the names a script calls, from the registration
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/method_table.h"
#include "platform/platform.h"

namespace hostsim {

class ScriptRunner {
 public:
  // out: what the script prints and the host exceptions; err: script errors and
  // crashes.
  // baseDirectory: where relative folder paths start.
  ScriptRunner(Host& host, FILE* out, FILE* err, std::string baseDirectory);
  // With a table built before (MethodTable::FromRegistration of the host's
  // registration), which must outlive the runner: for a host that runs many scripts.
  ScriptRunner(Host& host, const MethodTable& methods, FILE* out, FILE* err,
               std::string baseDirectory);
  ~ScriptRunner();  // gives back every host object the script holds
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Called with each line of the script before it runs (a transcript).
  using LineHook = std::function<void(const std::string& line)>;

  // Runs the script. Answers 0 when it ran to its end, 2 after a script error
  // ("hostsim: NAME:LINE: message" on err, "hostsim: LINE: message" for a script
  // without a name), 3 when an exception reached the host's top frame ("crash: ..."
  // on err). A raise that has not fired by the end is a warning on err
  // ("hostsim: warning: NAME:LINE: raise SELECTOR never fired..."); it does not
  // change the status.
  // hook, when given, sees each line before it runs.
  int run(const std::string& script, const std::string& name = "", const LineHook& hook = {});

  // Called with each registered function a statement calls, just before the call
  // (once its arguments are made): what a run of scripts reaches.
  using CallHook = std::function<void(const HostCallable& callable)>;
  void setCallHook(CallHook hook);

  const MethodTable& methods() const { return *methods_; }

  // "crash: uncaught foreign exception in METHOD" for a foreign object,
  // "crash: uncaught nil exception in METHOD" for a raised nil, the exception's
  // name and reason for an NSException.
  static std::string CrashText(NSObjectRef raised, const char* method);

 private:
  class Interpreter;
  MethodTable ownMethods_;  // the table when the runner built it
  const MethodTable* methods_;
  std::unique_ptr<Interpreter> interpreter_;
};

// Where a real runtime would terminate the process for an object raised with no
// frame to catch it, print "crash: ..." on out (standard error for hostsim) and end
// the process with status 3.
void InstallCrashHandler(FILE* out);

}  // namespace hostsim
