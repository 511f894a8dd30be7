// Host scripts, last stage: the interpreter, shared by its files and by no one
// else (users of the front end go through host/script.h). It runs a script a line
// at a time (parsed by host/script_parser.h), makes the host objects and NSWindows
// the statements name, and calls the plugin's functions through libffi from the
// host's top frame. One file per job:
//
//   host/script_interpreter.cpp  the run: its lines, errors, unfired raises, lifetime
//   host/script_statements.cpp   each statement, and the names a script makes
//   host/script_evaluation.cpp   expressions, and the calls at the host's top frame
//   host/script_format.cpp       what print writes, and the text of a crash
//   host/nearest_name.h          the nearest of known names, for a word not known
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host_objects.h"
#include "host/method_table.h"
#include "host/script.h"
#include "host/script_parser.h"
#include "host/script_values.h"
#include "platform/platform.h"

namespace hostsim {

// An exception that reached the host's top frame (exit 3).
struct ScriptCrash {
  std::string message;
};

struct ScriptWindow {
  HostWindow* host = nullptr;
  NSWindowRef ns = nullptr;  // null for a window made with nohandle
};

class ScriptRunner::Interpreter {
 public:
  Interpreter(Host& host, const MethodTable& methods, FILE* out, FILE* err, std::string base);
  ~Interpreter();

  void setCallHook(ScriptRunner::CallHook hook) { callHook_ = std::move(hook); }
  int run(const std::string& script, const std::string& name, const ScriptRunner::LineHook& hook);

 private:
  // The run (script_interpreter.cpp).
  static void Raised(const HostException& exception, void* context);
  int runLines(const std::string& script, const ScriptRunner::LineHook& hook);
  int scriptError(int line, const std::string& message);
  void warnUnfiredRaises();

  // Statements (script_statements.cpp).
  void execute(const script::EmptyStatement&);
  void execute(const script::WindowStatement& statement);
  void execute(const script::MenuBarStatement& statement);
  void execute(const script::CompanionStatement& statement);
  void execute(const script::FolderStatement& statement);
  void execute(const script::RaiseStatement& statement);
  void execute(const script::PrintStatement& statement);
  void execute(const script::ShowStatement& statement);
  void execute(const script::LogStatement& statement);
  void execute(const script::SnapshotStatement& statement);
  void execute(const script::AssignStatement& statement);
  void execute(const script::MemberStatement& statement);
  void execute(const script::CallStatement& statement);
  void execute(const script::UnknownStatement& statement);

  // Names (script_statements.cpp).
  void checkNewName(const std::string& name, const char* what);
  const ScriptWindow& windowNamed(const std::string& name);
  // A method or property of a window (onWindow), or a global method.
  const HostEntry& entryNamed(const std::string& name, bool onWindow);
  std::vector<std::string> entryNames(bool onWindow) const;
  const HostEntry* globalNamed(const std::string& name) const;

  // Evaluation and calls (script_evaluation.cpp).
  script::Value evaluate(const script::Expr& expr);
  script::Value evaluateName(const script::Expr& expr);
  script::Value evaluateCall(const script::Expr& expr);
  script::Value invoke(const HostEntry& entry, const std::optional<HostCallable>& callable,
                       HostWindow* window, const std::vector<script::Expr>& arguments);
  CallValue argument(const HostEntry& entry, const DeclaredParameter& parameter, size_t index,
                     const script::Expr& expr, std::vector<HostString*>* strings);
  void call(const HostEntry& entry, const HostCallable& callable,
            const std::vector<CallValue>& values, CallValue* result);
  script::Value objectValue(void* handle);

  // What print writes (script_format.cpp).
  std::string format(const script::Value& value, const script::Expr& expr);

  Host& host_;
  const MethodTable& methods_;
  FILE* out_;
  FILE* err_;
  std::string base_;
  std::map<std::string, ScriptWindow> windows_;
  std::map<std::string, HostFolderItem*> folders_;
  std::map<std::string, int32_t> variables_;  // made by byref arguments
  std::vector<void*> owned_;
  bool companionChanged_ = false;
  ScriptRunner::CallHook callHook_;

  struct ArmedRaise {
    int line;
    NSObjectRef target;
    std::string selector;
  };
  std::vector<ArmedRaise> raises_;  // in the order the script armed them
  uint64_t loggedThrough_ = 0;      // the last message a log took (its sequence number)
  int line_ = 0;                    // the line running
  std::string where_;               // "NAME:" for messages, or "" for a script without a name
  size_t liveAtStart_;              // host objects alive before the script
};

}  // namespace hostsim
