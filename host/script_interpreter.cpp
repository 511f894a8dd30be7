// Host scripts, last stage: the interpreter's run (host/script_interpreter.h says
// which file holds which job). It runs a script a line at a time, says the script
// errors and crashes that end it, warns of raises that never fired, and gives back
// what the script made.
#include "host/script_interpreter.h"

#include <cstdio>
#include <map>
#include <utility>
#include <stdexcept>
#include <variant>

#include "host/host_internal.h"
#include "host/script_error.h"
#include "host/supervisor.h"
#include "platform/control.h"

namespace hostsim {

using script::ScriptError;

ScriptRunner::Interpreter::Interpreter(Host& host, const MethodTable& methods, FILE* out, FILE* err,
                                       std::string base)
    : host_(host),
      methods_(methods),
      out_(out),
      err_(err),
      base_(std::move(base)),
      liveAtStart_(host.objects().liveCount()) {
  host_.setRaiseListener(&Interpreter::Raised, this);
}

ScriptRunner::Interpreter::~Interpreter() {
  host_.setRaiseListener(nullptr, nullptr);
  host_.releaseRaisedExceptions();
  for (auto& [name, window] : windows_) {
    host_.objects().unlock(window.host);
    if (window.ns != nullptr) platform_control::destroyWindow(window.ns);
  }
  for (auto& [name, folder] : folders_) host_.objects().unlock(folder);
  for (void* owned : owned_) {
    if (host_.objects().find(owned) != nullptr) host_.objects().unlock(owned);
  }
  if (companionChanged_) {
    RemoveCompanion();
    InstallCompanion(host_.options().companion);
  }
  // What the script made and gave back is gone; more objects than before mean a
  // reference that no one gives back.
  size_t live = host_.objects().liveCount();
  if (live > liveAtStart_) {
    std::fprintf(err_, "hostsim: warning: %s%s%zu host object%s left alive when the script ended\n",
                 where_.c_str(), where_.empty() ? "" : " ", live - liveAtStart_,
                 live - liveAtStart_ == 1 ? "" : "s");
    std::fflush(err_);
  }
}

int ScriptRunner::Interpreter::run(const std::string& script, const std::string& name,
                                   const ScriptRunner::LineHook& hook) {
  where_ = name.empty() ? "" : name + ":";
  int status = runLines(script, hook);
  warnUnfiredRaises();
  return status;
}

void ScriptRunner::Interpreter::Raised(const HostException& exception, void* context) {
  auto* self = static_cast<Interpreter*>(context);
  std::fprintf(self->out_, "exception: %s: %s\n", exception.name.c_str(), exception.reason.c_str());
  std::fflush(self->out_);  // kept if the plugin ends the process in this statement
}

// Each line in turn, as editors write them: after a byte-order mark, if any, and
// ended by LF, CR or CRLF. What a statement prints is flushed when it ends (the
// transcript flushes its echo before the statement runs), so that it stays
// whatever ends the process.
int ScriptRunner::Interpreter::runLines(const std::string& script,
                                        const ScriptRunner::LineHook& hook) {
  size_t start = script.compare(0, 3, script::kByteOrderMark) == 0 ? 3 : 0;
  for (int line = 1; start <= script.size(); ++line) {
    size_t next;
    size_t end = script::LineEnd(script, start, &next);
    std::string text = script.substr(start, end - start);
    start = next;
    if (hook) hook(text);
    line_ = line;
    NoteScriptLine(line);
    try {
      std::visit([this](const auto& statement) { execute(statement); },
                 script::ParseStatement(text));
      host_.releaseRaisedExceptions();
    } catch (const ScriptError& error) {
      return scriptError(line, error.message);
    } catch (const std::runtime_error& error) {  // what a platform cannot do here
      return scriptError(line, error.what());
    } catch (const ScriptCrash& crash) {
      std::fflush(out_);
      std::fprintf(err_, "%s\n", crash.message.c_str());
      std::fflush(err_);
      return kCrashStatus;
    }
    std::fflush(out_);
  }
  return 0;
}

int ScriptRunner::Interpreter::scriptError(int line, const std::string& message) {
  std::fflush(out_);
  std::fprintf(err_, "hostsim: %s%d: %s\n", where_.c_str(), line, message.c_str());
  std::fflush(err_);
  return 2;
}

// A raise the script armed that no send fired by the end: the script meant to
// exercise a failure that never happened, which its output alone would not show.
// Of raises alike (one target, one selector), the oldest fires first: when N of
// them are still armed, they are the last N the script armed. Counted per kind, a
// pass each way: time linear in the raises.
void ScriptRunner::Interpreter::warnUnfiredRaises() {
  using Kind = std::pair<NSObjectRef, std::string>;
  auto kindOf = [](NSObjectRef target, const std::string& selector) {
    return Kind{target, selector};
  };
  std::map<Kind, size_t> stillArmed;
  for (const platform_control::ArmedInjection& injection : platform_control::armedInjections())
    ++stillArmed[kindOf(injection.target, injection.selector)];
  std::vector<bool> unfired(raises_.size(), false);
  for (size_t i = raises_.size(); i-- > 0;) {
    auto armed = stillArmed.find(kindOf(raises_[i].target, raises_[i].selector));
    if (armed == stillArmed.end() || armed->second == 0) continue;
    --armed->second;
    unfired[i] = true;
  }
  for (size_t i = 0; i < raises_.size(); ++i) {
    if (!unfired[i]) continue;
    std::fprintf(err_, "hostsim: warning: %s%d: raise %s never fired by the end of the script\n",
                 where_.c_str(), raises_[i].line, raises_[i].selector.c_str());
  }
  std::fflush(err_);
}

ScriptRunner::ScriptRunner(Host& host, FILE* out, FILE* err, std::string baseDirectory)
    : methods_(&ownMethods_) {
  std::vector<std::string> warnings;
  // The table has to be filled before the interpreter is made, which keeps a reference to it. What
  // FromRegistration warns about is printed and does not stop the runner.
  ownMethods_ = MethodTable::FromRegistration(host.registration(), &warnings);
  for (const std::string& warning : warnings)
    std::fprintf(err, "hostsim: warning: %s\n", warning.c_str());
  interpreter_ =
      std::make_unique<Interpreter>(host, ownMethods_, out, err, std::move(baseDirectory));
}

ScriptRunner::ScriptRunner(Host& host, const MethodTable& methods, FILE* out, FILE* err,
                           std::string baseDirectory)
    : methods_(&methods),
      interpreter_(
          std::make_unique<Interpreter>(host, methods, out, err, std::move(baseDirectory))) {}

// Defined here because Interpreter is a complete type in this file, which destroying it through
// interpreter_ requires.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::setCallHook(CallHook hook) { interpreter_->setCallHook(std::move(hook)); }

int ScriptRunner::run(const std::string& script, const std::string& name, const LineHook& hook) {
  return interpreter_->run(script, name, hook);
}

}  // namespace hostsim
