// Host scripts: what each statement does, and the names a script makes (windows,
// folder items, variables) and refers to.
#include <cstdio>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/message_log.h"
#include "host/nearest_name.h"
#include "host/script_error.h"
#include "host/script_interpreter.h"
#include "host/snapshot.h"
#include "platform/control.h"
#include "platform/seam_messages.h"

namespace hostsim {

using script::Expr;
using script::Fail;

namespace {

// A raise can fire only on a message that is sent: the seam's, and the backend's
// log step's. "" for a selector that is one; else the nearest that is.
std::string NearestSentSelector(const std::string& selector) {
  std::vector<std::string> sent = platform_control::logStepSelectors();
  for (const PlatformSeamMessage& message : kPlatformSeamMessages) sent.push_back(message.selector);
  return NearestName(selector, sent);
}

}  // namespace

// Each alternative of script::Statement has its own overload here, so a line with nothing to run
// still needs this empty one.
void ScriptRunner::Interpreter::execute(const script::EmptyStatement&) {}

// The name is checked before anything is made, so a taken name leaves neither a window nor a
// screen behind.
void ScriptRunner::Interpreter::execute(const script::WindowStatement& statement) {
  checkNewName(statement.name, "window");
  // Lookups go by the lower-case key, while the host window gets the name as the script spelled
  // it, for output and messages.
  std::string key = Lower(statement.name);
  // A window without a handle is a host window with handle 0 and a null ns. show and log print "no
  // NSWindow" for it, and raise refuses it.
  if (statement.noHandle) {
    windows_[key] = ScriptWindow{host_.makeWindow(statement.name, 0), nullptr};
    return;
  }
  platform_control::WindowConfig config = statement.config;
  // Each pass makes a screen and replaces config.screen, so with two screens both are made and the
  // window gets the second. One rectangle fills both fields of the ScreenConfig.
  for (const PlatformRect& visible : statement.screens) {
    config.screen = platform_control::makeScreen(platform_control::ScreenConfig{visible, visible});
  }
  NSWindowRef ns = platform_control::makeWindow(config);
  // The host side gets the address as a 32-bit integer; the calls into platform_control use the
  // pointer kept in ns.
  int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(ns));
  windows_[key] = ScriptWindow{host_.makeWindow(statement.name, handle), ns};
}

void ScriptRunner::Interpreter::execute(const script::MenuBarStatement& statement) {
  platform_control::setMainMenu(statement.height);
}

void ScriptRunner::Interpreter::execute(const script::CompanionStatement& statement) {
  // The companion in place is removed before the new one is installed, and the flag is set only
  // once both steps are through.
  RemoveCompanion();
  InstallCompanion(statement.mode);
  companionChanged_ = true;
}

void ScriptRunner::Interpreter::execute(const script::FolderStatement& statement) {
  checkNewName(statement.name, "folder");
  std::string path = statement.path;
  // A path that does not start with a slash is taken from base_: with base_ "/a", "b/c" becomes
  // "/a/b/c" and an empty path becomes "/a/".
  if (path.empty() || path[0] != '/') path = base_ + "/" + path;
  folders_[Lower(statement.name)] = host_.makeFolderItem(path);
}

void ScriptRunner::Interpreter::execute(const script::RaiseStatement& statement) {
  // The selector is checked first, so a statement with both a wrong selector and an unknown window
  // reports the selector, and nothing is armed.
  if (std::string nearest = NearestSentSelector(statement.selector); !nearest.empty()) {
    Fail("raise " + Excerpt(statement.selector) +
         ": no message of that selector is ever sent "
         "(the nearest sent is '" +
         nearest + "')");
  }
  // Stays null when the statement names no window, which stands for any receiver.
  NSObjectRef target = nullptr;
  if (statement.window) {
    const ScriptWindow& window = windowNamed(*statement.window);
    if (window.ns == nullptr) Fail("window " + window.host->name + " has no NSWindow to raise on");
    target = PlatformAsObject(window.ns);
  }
  platform_control::raiseOnSend(target, statement.selector, statement.spec);
  // Noted only after raiseOnSend has returned, with the script line that armed it.
  raises_.push_back(ArmedRaise{line_, target, statement.selector});
}

void ScriptRunner::Interpreter::execute(const script::PrintStatement& statement) {
  // The whole line is built before it is printed, so when a later value fails, none of the line
  // appears, though the earlier values have been evaluated. Without values an empty line is
  // printed.
  std::string line;
  for (size_t i = 0; i < statement.values.size(); ++i) {
    const Expr& expr = statement.values[i];
    line += (i == 0 ? "" : " ") + format(evaluate(expr), expr);
  }
  std::fprintf(out_, "%s\n", line.c_str());
}

void ScriptRunner::Interpreter::execute(const script::ShowStatement& statement) {
  const ScriptWindow& window = windowNamed(statement.window);
  std::string state =
      window.ns != nullptr ? platform_control::describeWindow(window.ns) : "no NSWindow";
  std::fprintf(out_, "%s: %s\n", window.host->name.c_str(), state.c_str());
}

// Every form takes the messages sent since the last log, whichever it shows.
void ScriptRunner::Interpreter::execute(const script::LogStatement& statement) {
  std::string key = Lower(statement.window);
  // A window named "application" takes precedence over NSApp. With all set, the word is looked up
  // as a window name too, and fails if there is no such window.
  if (key == "application" && windows_.count(key) == 0 && !statement.all) {
    LogApplicationMessages(out_, loggedThrough_);
  } else if (const ScriptWindow& window = windowNamed(statement.window); window.ns == nullptr) {
    std::fprintf(out_, "%s: no NSWindow\n", window.host->name.c_str());
  } else {
    LogWindowMessages(out_, window.host->name, window.ns, statement.all, loggedThrough_);
  }
  // Moved on even when the window has no NSWindow. An unknown window name fails before this, so
  // the messages stay for the next log.
  loggedThrough_ = platform_control::lastMessageSequence();
}

void ScriptRunner::Interpreter::execute(const script::SnapshotStatement& statement) {
  std::string error;
  // TakeSnapshot waits for the import process to end, so the next statement does not run while the
  // screenshot is being written.
  if (!TakeSnapshot(statement.file, &error)) Fail(error);
}

void ScriptRunner::Interpreter::execute(const script::AssignStatement& statement) {
  const Expr& target = statement.target;
  // The window is looked up before the property, so when both are unknown the window is the one
  // reported.
  const ScriptWindow& window = windowNamed(target.name);
  const HostEntry& entry = entryNamed(target.member, true);
  if (!entry.onWindow) Fail(entry.name + " is a global method, not a property of a window");
  if (!entry.setter) {
    // A non-empty unreadable is itself the message, and says more than the lack of a setter.
    if (!entry.unreadable.empty()) Fail(entry.unreadable);
    Fail(entry.name + " cannot be assigned: it has no setter");
  }
  // The right side is handed over as the setter's single argument, still an unevaluated
  // expression.
  invoke(entry, entry.setter, window.host, {statement.value});
}

void ScriptRunner::Interpreter::execute(const script::MemberStatement& statement) {
  evaluate(statement.member);
}

void ScriptRunner::Interpreter::execute(const script::CallStatement& statement) {
  evaluateCall(statement.call);
}

// A word and more, where no statement starts with the word: a method called
// without its parentheses, or a word not known.
void ScriptRunner::Interpreter::execute(const script::UnknownStatement& statement) {
  // Only text for the messages: the word Foo followed by 1, 2 is suggested as Foo(1, 2), or as
  // WINDOW.Foo(1, 2) for a window method.
  std::string call = statement.word + "(" + statement.rest + ")";
  if (const HostEntry* entry = methods_.find(statement.word); entry != nullptr) {
    if (entry->onWindow) {
      Fail(entry->name + " is a window method: call it on a window, with its arguments in " +
           "parentheses: " + Excerpt("WINDOW." + call));
    }
    Fail(entry->name + " is a method: call it with its arguments in parentheses: " + Excerpt(call));
  }
  // Suggestions are drawn from what can start a line: statement words and global methods, not
  // window methods.
  std::vector<std::string> known = script::StatementWords();
  for (std::string& name : entryNames(false)) known.push_back(std::move(name));
  Fail("unknown statement " + Excerpt(statement.word) + NearestKnown(statement.word, known));
}

// A name the script gives a window, folder or variable: new, and not a global
// method's, which it would hide.
void ScriptRunner::Interpreter::checkNewName(const std::string& name, const char* what) {
  // Windows, folders and variables share one set of names regardless of case: after a window Main,
  // a folder main is refused. A window method's name stays free, since globalNamed answers null
  // for it.
  std::string key = Lower(name);
  if (windows_.count(key) != 0) Fail(name + " is a window already");
  if (folders_.count(key) != 0) Fail(name + " is a folder already");
  if (variables_.count(key) != 0) Fail(name + " is a variable already");
  if (const HostEntry* global = globalNamed(name); global != nullptr) {
    Fail(global->name + " is a method of the plugin: a " + what + " needs a name of its own");
  }
}

const ScriptWindow& ScriptRunner::Interpreter::windowNamed(const std::string& name) {
  std::string key = Lower(name);
  auto found = windows_.find(key);
  if (found != windows_.end()) return found->second;
  // A name known as something else gets a message saying so, before any guess at a misspelling.
  if (folders_.count(key) != 0) Fail(Excerpt(name) + " is a folder item, not a window");
  if (variables_.count(key) != 0) Fail(Excerpt(name) + " is a variable, not a window");
  std::vector<std::string> known;
  for (const auto& [lower, window] : windows_) known.push_back(window.host->name);
  Fail("unknown window " + Excerpt(name) + NearestKnown(name, known));
}

// onWindow only shapes the message and its suggestions. The entry returned may be of the other
// kind, so the caller must check entry.onWindow, as the assignment does.
const HostEntry& ScriptRunner::Interpreter::entryNamed(const std::string& name, bool onWindow) {
  const HostEntry* entry = methods_.find(name);
  if (entry == nullptr) {
    Fail(std::string("unknown ") + (onWindow ? "method or property " : "method ") + Excerpt(name) +
         NearestKnown(name, entryNames(onWindow)));
  }
  return *entry;
}

std::vector<std::string> ScriptRunner::Interpreter::entryNames(bool onWindow) const {
  std::vector<std::string> names;
  for (const auto& [lower, entry] : methods_.entries()) {
    if (entry.onWindow == onWindow) names.push_back(entry.name);
  }
  return names;
}

const HostEntry* ScriptRunner::Interpreter::globalNamed(const std::string& name) const {
  const HostEntry* entry = methods_.find(name);
  // Null both for an unknown name and for a window method.
  return entry != nullptr && !entry->onWindow ? entry : nullptr;
}

}  // namespace hostsim
