// Host scripts, last stage: the interpreter. It runs a script a line at a time
// (parsed by host/script_parser.h), makes the host objects and NSWindows the
// statements name, and calls the plugin's functions through libffi from the
// host's top frame.
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <variant>

#include <unistd.h>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/message_log.h"
#include "host/script.h"
#include "host/script_error.h"
#include "host/script_parser.h"
#include "host/script_values.h"
#include "host/snapshot.h"
#include "host/supervisor.h"
#include "platform/control.h"
#include "platform/platform.h"
#include "platform/seam_messages.h"

namespace hostsim {

using script::Expr;
using script::Fail;
using script::ScriptError;
using script::Value;

namespace {

// An exception that reached the host's top frame (exit 3).
struct ScriptCrash {
  // The full line as CrashText builds it, with the method's name; runLines prints it unchanged,
  // without the script's name or line number.
  std::string message;
};

struct ScriptWindow {
  // Holds one lock of the interpreter's, given back in its destructor just before the NSWindow is
  // destroyed.
  HostWindow* host = nullptr;
  NSWindowRef ns = nullptr;  // null for a window made with nohandle
};

// The script whose call is running, for the uncaught-exception handler.
const char* gMethodInCall = nullptr;
// Where CrashWithoutFrame writes, or stderr while this is null. Set by InstallCrashHandler; the
// stream stays the caller's to close.
FILE* gCrashOut = nullptr;

// Edits (insertions, deletions, substitutions) from a to b, letters compared
// without case.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row stands for the whole table: before round i, row[j] is the distance from the first i -
  // 1 letters of a to the first j of b. From "cat" to "cut" the row goes 0 1 2 3, then 1 0 1 2,
  // then 2 1 1 2, then 3 2 2 1, and the answer is its last cell, 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is the diagonal of the next column, so it is saved before the line below
      // overwrites it.
      size_t above = row[j];
      bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                  std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A raise can fire only on a message that is sent: the seam's, and the backend's
// log step's. "" for a selector that is one; else the nearest that is.
std::string NearestSentSelector(const std::string& selector) {
  std::vector<std::string> sent = platform_control::logStepSelectors();
  for (const PlatformSeamMessage& message : kPlatformSeamMessages) sent.push_back(message.selector);
  std::string nearest;
  size_t best = 0;
  for (const std::string& candidate : sent) {
    // Case counts here, though not in the distance: a selector wrong only in case is at distance 0
    // from the right one, so it is still refused and the right spelling is suggested.
    if (selector == candidate) return "";
    // Compared by its first bytes: no selector sent is nearly as long, and a long
    // one would cost its length times each candidate's.
    size_t distance = EditDistance(selector.substr(0, 2 * kExcerptWhole), candidate);
    // best means nothing until a first candidate is taken, hence the test for an empty nearest. Of
    // candidates equally near, the first in the list stays.
    if (nearest.empty() || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace

namespace {

// Host strings made for a call's arguments; each goes back to the host when the
// call is over, or when the statement ends early. Lives outside the call's
// exception frame.
struct HeldStrings {
  explicit HeldStrings(Host& host) : host(host) {}
  ~HeldStrings() { release(); }
  // A copy would unlock the same strings a second time from its own destructor.
  HeldStrings(const HeldStrings&) = delete;
  HeldStrings& operator=(const HeldStrings&) = delete;
  void release() {
    for (HostString* string : held) host.objects().unlock(string);
    // Emptied so that the destructor, which runs after an explicit release() too, finds nothing
    // left to unlock.
    held.clear();
  }
  Host& host;
  std::vector<HostString*> held;
};

}  // namespace

// Holds what a script has made so far (windows, folders, variables, answered objects, armed
// raises) from its first line to the destructor, which gives it back. Control goes from run to
// runLines, to the execute overload of the statement, to evaluate and invoke, and from there to
// call, the one place that enters the plugin. Failures travel up as ScriptError,
// std::runtime_error or ScriptCrash and become an exit status in runLines. Names are keyed in
// lower case, so scripts may write them in any case.
class ScriptRunner::Interpreter {
 public:
  // host and methods are kept by reference and must outlive the interpreter. The count of live
  // objects is taken here, before a statement can make one, as the base for the destructor's
  // warning.
  Interpreter(Host& host, const MethodTable& methods, FILE* out, FILE* err, std::string base)
      : host_(host),
        methods_(methods),
        out_(out),
        err_(err),
        base_(std::move(base)),
        liveAtStart_(host.objects().liveCount()) {
    // The host now holds this object's address, so the destructor has to take the listener off
    // before anything else goes.
    host_.setRaiseListener(&Interpreter::Raised, this);
  }

  // The order matters: the listener goes first, so that a raise during the teardown does not print
  // through a half-destroyed interpreter, and the live objects are counted last, when the script's
  // own references have been given back.
  ~Interpreter() {
    host_.setRaiseListener(nullptr, nullptr);
    host_.releaseRaisedExceptions();
    for (auto& [name, window] : windows_) {
      host_.objects().unlock(window.host);
      if (window.ns != nullptr) platform_control::destroyWindow(window.ns);
    }
    for (auto& [name, folder] : folders_) host_.objects().unlock(folder);
    for (void* owned : owned_) {
      // The plugin or an earlier round of this loop may have let go of the last reference already;
      // a handle the host no longer finds must not be unlocked again.
      if (host_.objects().find(owned) != nullptr) host_.objects().unlock(owned);
    }
    // The companion belongs to the host and not to the script, so one that a statement changed is
    // put back to the mode of the host's options.
    if (companionChanged_) {
      RemoveCompanion();
      InstallCompanion(host_.options().companion);
    }
    // What the script made and gave back is gone; more objects than before mean a
    // reference that no one gives back.
    size_t live = host_.objects().liveCount();
    if (live > liveAtStart_) {
      std::fprintf(err_,
                   "hostsim: warning: %s%s%zu host object%s left alive when the script ended\n",
                   where_.c_str(), where_.empty() ? "" : " ", live - liveAtStart_,
                   live - liveAtStart_ == 1 ? "" : "s");
      std::fflush(err_);
    }
  }

  void setCallHook(ScriptRunner::CallHook hook) { callHook_ = std::move(hook); }

  // The warnings about raises come after a failed or crashed script too, because runLines turns
  // those endings into a status instead of letting them pass. They do not change the status.
  int run(const std::string& script, const std::string& name, const ScriptRunner::LineHook& hook) {
    where_ = name.empty() ? "" : name + ":";
    int status = runLines(script, hook);
    warnUnfiredRaises();
    return status;
  }

  // Nil is tested first, then a foreign object, because neither is asked for a name and a reason.
  // For an exception named N with reason R out of method M the text is "crash: uncaught exception
  // N: R in M".
  static std::string CrashText(NSObjectRef raised, const char* method) {
    if (raised == nullptr) return std::string("crash: uncaught nil exception in ") + method;
    if (platform_control::isForeignObject(raised)) {
      return std::string("crash: uncaught foreign exception in ") + method;
    }
    return "crash: uncaught exception " + platform_control::exceptionName(raised) + ": " +
           platform_control::exceptionReason(raised) + " in " + method;
  }

 private:
  // Static because the host takes a plain function and a context. The line is printed at the
  // moment of the raise, so it stands before what the running print statement writes, which comes
  // after its values are evaluated.
  static void Raised(const HostException& exception, void* context) {
    auto* self = static_cast<Interpreter*>(context);
    std::fprintf(self->out_, "exception: %s: %s\n", exception.name.c_str(),
                 exception.reason.c_str());
    std::fflush(self->out_);  // kept if the plugin ends the process in this statement
  }

  // Each line in turn, as editors write them: after a byte-order mark, if any, and
  // ended by LF, CR or CRLF. What a statement prints is flushed when it ends (the
  // transcript flushes its echo before the statement runs), so that it stays
  // whatever ends the process.
  int runLines(const std::string& script, const ScriptRunner::LineHook& hook) {
    // A script shorter than three bytes compares unequal here, so it needs no length check of its
    // own.
    size_t start = script.compare(0, 3, script::kByteOrderMark) == 0 ? 3 : 0;
    // The test is <= so that text after the last line end counts as a line, even when empty: "a\n"
    // has size 2 and runs "a" from 0 and "" from 2, then next is 3 and the loop stops. An empty
    // script runs one empty line.
    for (int line = 1; start <= script.size(); ++line) {
      size_t next;
      size_t end = script::LineEnd(script, start, &next);
      std::string text = script.substr(start, end - start);
      start = next;
      // Called before the line is parsed, so the hook also sees a line that turns out to be
      // malformed.
      if (hook) hook(text);
      // Kept for the raise statement, which records the line it was armed on.
      line_ = line;
      NoteScriptLine(line);
      try {
        // The overload of execute is chosen by the statement's type; a new kind of statement
        // without an overload does not compile. Parsing stands inside the try, so its errors get
        // the line number as well.
        std::visit([this](const auto& statement) { execute(statement); },
                   script::ParseStatement(text));
        // Reached when the statement succeeded. After a failure the script ends, and the
        // destructor releases them.
        host_.releaseRaisedExceptions();
      } catch (const ScriptError& error) {
        return scriptError(line, error.message);
      } catch (const std::runtime_error& error) {  // what a platform cannot do here
        return scriptError(line, error.what());
      } catch (const ScriptCrash& crash) {
        // What the script printed goes out before the crash line, so the two stay in order when
        // both streams end in the same place.
        std::fflush(out_);
        std::fprintf(err_, "%s\n", crash.message.c_str());
        std::fflush(err_);
        return kCrashStatus;
      }
      std::fflush(out_);
    }
    return 0;
  }

  // Reports the failure and gives the status that ends the script; runLines returns it at once, so
  // no later line runs.
  int scriptError(int line, const std::string& message) {
    std::fflush(out_);
    std::fprintf(err_, "hostsim: %s%d: %s\n", where_.c_str(), line, message.c_str());
    std::fflush(err_);
    return 2;
  }

  // A raise the script armed that no send fired by the end: the script meant to
  // exercise a failure that never happened, which its output alone would not show.
  void warnUnfiredRaises() {
    std::vector<platform_control::ArmedInjection> armed = platform_control::armedInjections();
    std::vector<bool> matched(raises_.size(), false);
    // Of raises alike, the oldest fires first: the later ones are those still armed.
    for (auto injection = armed.rbegin(); injection != armed.rend(); ++injection) {
      for (size_t i = raises_.size(); i-- > 0;) {
        if (matched[i] || raises_[i].target != injection->target ||
            raises_[i].selector != injection->selector)
          continue;
        matched[i] = true;
        break;
      }
    }
    for (size_t i = 0; i < raises_.size(); ++i) {
      if (!matched[i]) continue;
      std::fprintf(err_, "hostsim: warning: %s%d: raise %s never fired by the end of the script\n",
                   where_.c_str(), raises_[i].line, raises_[i].selector.c_str());
    }
    std::fflush(err_);
  }

  // ---- Statements ----

  void execute(const script::EmptyStatement&) {}

  void execute(const script::WindowStatement& statement) {
    checkNewName(statement.name);
    // The key is in lower case, while the host window keeps the name as the script wrote it, which
    // is the one that output shows.
    std::string key = Lower(statement.name);
    if (statement.noHandle) {
      // Handle 0 and a null ns mark a window without an NSWindow; show, log and raise test ns
      // before they use it.
      windows_[key] = ScriptWindow{host_.makeWindow(statement.name, 0), nullptr};
      return;
    }
    platform_control::WindowConfig config = statement.config;
    // config.screen is overwritten in each round, so the window is put on the last screen named,
    // while the earlier ones are still made, in the order written. Both rectangles of a screen are
    // the one the statement gives.
    for (const PlatformRect& visible : statement.screens) {
      config.screen =
          platform_control::makeScreen(platform_control::ScreenConfig{visible, visible});
    }
    NSWindowRef ns = platform_control::makeWindow(config);
    // The plugin reaches the NSWindow through the handle of the host window, a 32-bit integer made
    // from the NSWindow's address.
    int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(ns));
    windows_[key] = ScriptWindow{host_.makeWindow(statement.name, handle), ns};
  }

  void execute(const script::MenuBarStatement& statement) {
    platform_control::setMainMenu(statement.height);
  }

  void execute(const script::CompanionStatement& statement) {
    RemoveCompanion();
    InstallCompanion(statement.mode);
    // Tells the destructor to restore the host's own companion.
    companionChanged_ = true;
  }

  void execute(const script::FolderStatement& statement) {
    checkNewName(statement.name);
    std::string path = statement.path;
    // A path that does not start with '/' is taken from the base directory: "a/b" with the base
    // "/x" becomes "/x/a/b".
    if (path.empty() || path[0] != '/') path = base_ + "/" + path;
    folders_[Lower(statement.name)] = host_.makeFolderItem(path);
  }

  void execute(const script::RaiseStatement& statement) {
    // Checked before the window is looked up and before anything is armed, so a misspelled
    // selector fails on its own line instead of as a raise that stays silent.
    if (std::string nearest = NearestSentSelector(statement.selector); !nearest.empty()) {
      Fail("raise " + Excerpt(statement.selector) +
           ": no message of that selector is ever sent "
           "(the nearest sent is '" +
           nearest + "')");
    }
    // Stays null when the statement has no "on WINDOW"; the null is recorded too, and
    // warnUnfiredRaises compares it like an address.
    NSObjectRef target = nullptr;
    if (statement.window) {
      const ScriptWindow& window = windowNamed(*statement.window);
      if (window.ns == nullptr)
        Fail("window " + window.host->name + " has no NSWindow to raise on");
      target = PlatformAsObject(window.ns);
    }
    platform_control::raiseOnSend(target, statement.selector, statement.spec);
    // Recorded after raiseOnSend has returned, so a raise the platform refused by throwing is not
    // reported as unfired later.
    raises_.push_back(ArmedRaise{line_, target, statement.selector});
  }

  void execute(const script::PrintStatement& statement) {
    // The line is put together before any of it is written: if the third value fails or crashes,
    // the first two are not printed either.
    std::string line;
    for (size_t i = 0; i < statement.values.size(); ++i) {
      const Expr& expr = statement.values[i];
      line += (i == 0 ? "" : " ") + format(evaluate(expr), expr);
    }
    std::fprintf(out_, "%s\n", line.c_str());
  }

  void execute(const script::ShowStatement& statement) {
    const ScriptWindow& window = windowNamed(statement.window);
    std::string state =
        window.ns != nullptr ? platform_control::describeWindow(window.ns) : "no NSWindow";
    std::fprintf(out_, "%s: %s\n", window.host->name.c_str(), state.c_str());
  }

  void execute(const script::LogStatement& statement) {
    std::string key = Lower(statement.window);
    // A window the script named "application" comes before the application's own log, and with
    // "all" the word is taken as a window name in either case.
    if (key == "application" && windows_.count(key) == 0 && !statement.all) {
      return LogApplicationMessages(out_);
    }
    const ScriptWindow& window = windowNamed(statement.window);
    if (window.ns == nullptr) {
      std::fprintf(out_, "%s: no NSWindow\n", window.host->name.c_str());
      return;
    }
    LogWindowMessages(out_, window.host->name, window.ns, statement.all);
  }

  void execute(const script::SnapshotStatement& statement) {
    std::string error;
    if (!TakeSnapshot(statement.file, &error)) Fail(error);
  }

  // An assignment is a call of the entry's setter with the value as its one argument. The value is
  // evaluated in invoke, so an unknown window or a property without a setter is reported first,
  // before a call inside the value can run.
  void execute(const script::AssignStatement& statement) {
    const Expr& target = statement.target;
    const ScriptWindow& window = windowNamed(target.name);
    const HostEntry& entry = entryNamed(target.member, "method or property");
    if (!entry.onWindow) Fail(entry.name + " is a global method, not a property of a window");
    if (!entry.setter) {
      if (!entry.unreadable.empty()) Fail(entry.unreadable);
      Fail(entry.name + " cannot be assigned: it has no setter");
    }
    invoke(entry, entry.setter, window.host, {statement.value});
  }

  // The value is dropped, but the call is made; an object it answers is still noted in owned_ and
  // given back at the end.
  void execute(const script::MemberStatement& statement) { evaluate(statement.member); }

  void execute(const script::CallStatement& statement) { evaluateCall(statement.call); }

  // ---- Names ----

  void checkNewName(const std::string& name) {
    std::string key = Lower(name);
    if (windows_.count(key) != 0) Fail(name + " is a window already");
    if (folders_.count(key) != 0) Fail(name + " is a folder already");
    if (variables_.count(key) != 0) Fail(name + " is a variable already");
  }

  const ScriptWindow& windowNamed(const std::string& name) {
    auto found = windows_.find(Lower(name));
    if (found == windows_.end()) Fail("unknown window " + Excerpt(name));
    // The reference stays valid while the script runs: a map's nodes do not move, and no statement
    // erases or replaces a window.
    return found->second;
  }

  const HostEntry& entryNamed(const std::string& name, const char* what) {
    const HostEntry* entry = methods_.find(name);
    if (entry == nullptr) Fail(std::string("unknown ") + what + " " + Excerpt(name));
    return *entry;
  }

  // ---- Evaluation ----

  Value evaluate(const Expr& expr) {
    // Arguments that are calls come back here through invoke, so this recurses as deep as the
    // calls nest, a depth the parser has bounded.
    switch (expr.kind) {
      case Expr::Kind::Literal:
        return script::LiteralValue(expr.literal);
      case Expr::Kind::Name:
        return evaluateName(expr);
      case Expr::Kind::Member: {
        const ScriptWindow& window = windowNamed(expr.name);
        const HostEntry& entry = entryNamed(expr.member, "method or property");
        if (!entry.onWindow) Fail(entry.name + " is a global method, not a method of a window");
        // A property is read through the same path as a method: its getter is called with no
        // arguments.
        return invoke(entry, entry.getter, window.host, expr.arguments);
      }
      case Expr::Kind::Call:
        return evaluateCall(expr);
      case Expr::Kind::Conversion: {
        // The parser lets a conversion through with exactly one argument, so front() exists. The
        // name can be compared with case because the parser stores its own spelling, not the
        // script's.
        Value value = evaluate(expr.arguments.front());
        return expr.name == "Boolean" ? script::BooleanOfByte(value) : script::ByteOfBoolean(value);
      }
    }
    return Value{};
  }

  Value evaluateName(const Expr& expr) {
    std::string key = Lower(expr.name);
    Value value;
    // The order decides what a name means: a variable first, then a folder, a window and last a
    // method. So once a byref argument has made a variable, a method of that name needs
    // parentheses to be called.
    if (auto variable = variables_.find(key); variable != variables_.end()) {
      value.kind = Value::Kind::Integer;
      value.integer = variable->second;
    } else if (auto folder = folders_.find(key); folder != folders_.end()) {
      value.kind = Value::Kind::FolderItem;
      value.handle = AsHandle(folder->second);
    } else if (auto window = windows_.find(key); window != windows_.end()) {
      value.kind = Value::Kind::Window;
      value.handle = AsHandle(window->second.host);
    } else if (methods_.find(expr.name) != nullptr) {
      // A bare method name is a call without arguments, and invoke reports it if the method takes
      // some.
      return evaluateCall(expr);
    } else {
      Fail("unknown method, variable or folder " + Excerpt(expr.name));
    }
    return value;
  }

  Value evaluateCall(const Expr& expr) {
    const HostEntry& entry = entryNamed(expr.name, "method");
    if (entry.onWindow) Fail(entry.name + " is a window method: call it as WINDOW." + entry.name);
    return invoke(entry, entry.getter, nullptr, expr.arguments);
  }

  // ---- Calls ----

  Value invoke(const HostEntry& entry, const std::optional<HostCallable>& callable,
               HostWindow* window, const std::vector<Expr>& arguments) {
    // Empty when the entry lacks the getter or setter that was asked for. The entry's own
    // unreadable text, if it has one, is the better reason and is given first.
    if (!callable) {
      if (!entry.unreadable.empty()) Fail(entry.unreadable);
      Fail(entry.name + " cannot be read: it has a setter only");
    }
    const std::vector<DeclaredParameter>& parameters = callable->parameters;
    // Must come before the loop below, which indexes arguments by the number of parameters.
    if (arguments.size() != parameters.size()) {
      Fail(entry.name + " takes " + std::to_string(parameters.size()) + " argument" +
           (parameters.size() == 1 ? "" : "s") + ", " + std::to_string(arguments.size()) +
           " given");
    }
    std::vector<CallValue> values;
    // The window a method or property belongs to goes ahead of the script's arguments, so a window
    // method with two parameters is prepared with three values.
    if (window != nullptr) values.push_back(CallValue{.pointer = AsHandle(window)});
    // The host strings made for the arguments, given back however the call ends:
    // a later argument that fails, a call that cannot be made, a crash.
    HeldStrings strings(host_);
    for (size_t i = 0; i < parameters.size(); ++i) {
      values.push_back(argument(entry, parameters[i], i, arguments[i], &strings.held));
    }
    CallValue result;
    call(entry, *callable, values, &result);
    // Given back before the result is read. A string the plugin answers therefore needs a
    // reference of its own, or objectValue may no longer find it.
    strings.release();
    ValueType type = callable->signature.result;
    return script::IsObjectType(type) ? objectValue(result.pointer)
                                      : script::ScalarValue(type, result);
  }

  CallValue argument(const HostEntry& entry, const DeclaredParameter& parameter, size_t index,
                     const Expr& expr, std::vector<HostString*>* strings) {
    // A byref argument is not evaluated: the plugin gets the address of the variable itself.
    // Windows and folders are refused because they are not variables.
    if (parameter.byRef) {
      std::string key = Lower(expr.name);
      if (expr.kind != Expr::Kind::Name || windows_.count(key) != 0 || folders_.count(key) != 0) {
        Fail("argument " + std::to_string(index + 1) + " of " + entry.name +
             " is byref: it takes a variable name");
      }
      // A name seen for the first time becomes a variable here, holding 0. The address stays good
      // while later arguments add variables, because a map's nodes do not move.
      return CallValue{.pointer = &variables_[key]};
    }
    // The start of ToArgument's error message: the name of the property for an assigned value,
    // otherwise the argument's number, counted from 1.
    std::string which = parameter.assigns ? entry.name + " takes"
                                          : "argument " + std::to_string(index + 1) + " of " +
                                                entry.name + " must be";
    Value value = evaluate(expr);
    CallValue call = script::ToArgument(value, parameter.type, which);
    // The plugin needs a host object for a string, so one is made for this call and noted for
    // release. Text answered by an inner call is copied into a new one as well, so the two have
    // separate lifetimes.
    if (parameter.type == ValueType::String && value.kind == Value::Kind::String) {
      HostString* string = host_.objects().make<HostString>();
      string->text = value.text;
      strings->push_back(string);
      call.pointer = AsHandle(string);
    }
    return call;
  }

  // What CallBody needs, passed by address through the frame's single context pointer. Both
  // pointers lead to objects of callers that outlast the frame.
  struct CallContext {
    PreparedCall* call;
    CallValue* result;
  };

  static void CallBody(void* context) {
    auto* c = static_cast<CallContext*>(context);
    c->call->invoke(c->result);
  }

  // The host's top frame: an object raised through it would take a real host down.
  // The call is prepared before the frame: nothing inside it may own memory.
  void call(const HostEntry& entry, const HostCallable& callable,
            const std::vector<CallValue>& values, CallValue* result) {
    PreparedCall prepared;
    std::string error;
    // Fails before the plugin is entered, so a signature that cannot be called is an error of the
    // line and not a crash.
    if (!prepared.prepare(callable.function, callable.signature, values, &error))
      Fail(entry.name + ": " + error);
    CallContext context{&prepared, result};
    // Runs outside the exception frame and before the method is noted as running, directly ahead
    // of the call.
    if (callHook_) callHook_(callable);
    // Read by CrashWithoutFrame if a raise gets past the frame. It points into entry.name, so the
    // entry has to stay in place for the length of the call, and it is cleared afterwards.
    gMethodInCall = entry.name.c_str();
    NSObjectRef raised;
    EnterPlugin(gMethodInCall);
    const bool crashed = PlatformExceptionTry(&Interpreter::CallBody, &context, &raised);
    // Reached after a caught raise as well as after a normal return, so each EnterPlugin that
    // comes back is paired before ScriptCrash is thrown.
    LeavePlugin();
    gMethodInCall = nullptr;
    if (crashed) throw ScriptCrash{CrashText(raised, entry.name.c_str())};
  }

  // Objects the plugin answers belong to the script from here on.
  Value objectValue(void* handle) {
    Value value;
    value.handle = handle;
    HostObject* object = host_.objects().find(handle);
    if (handle == nullptr) {
      value.kind = Value::Kind::Nil;
    } else if (object == nullptr) {
      // Stops before the handle is used: kind can be read only from an object the host still
      // lists.
      Fail("the plugin answered an object the host does not know");
    } else if (object->kind == HostObject::Kind::FolderItem) {
      value.kind = Value::Kind::FolderItem;
      // One entry for each answer, even if the same object is answered twice; the destructor gives
      // back one reference for each entry.
      owned_.push_back(handle);
    } else if (object->kind == HostObject::Kind::String) {
      value.kind = Value::Kind::String;
      // Copied, so the value can be printed or passed on whatever becomes of the host string
      // later.
      value.text = static_cast<HostString*>(object)->text;
      owned_.push_back(handle);
    } else {
      // Not added to owned_: windows are made by the script's window statement, and windows_ holds
      // their reference.
      value.kind = Value::Kind::Window;
    }
    return value;
  }

  std::string format(const Value& value, const Expr& expr) {
    switch (value.kind) {
      case Value::Kind::Nothing:
        // A member is named by its method, since its name field holds the window.
        Fail((expr.kind == Expr::Kind::Member ? expr.member : expr.name) +
             " gives no value to print");
      case Value::Kind::FolderItem: {
        // Looked up again rather than kept as a pointer: a later value in the same print may have
        // made the plugin give the object back.
        HostObject* object = host_.objects().find(value.handle);
        return object != nullptr ? static_cast<HostFolderItem*>(object)->path
                                 : "(a folder item given back)";
      }
      case Value::Kind::Window: {
        HostObject* object = host_.objects().find(value.handle);
        return object != nullptr ? static_cast<HostWindow*>(object)->name : "(a window given back)";
      }
      default:
        return script::FormatScalar(value);
    }
  }

  Host& host_;
  const MethodTable& methods_;
  FILE* out_;
  FILE* err_;
  std::string base_;
  std::map<std::string, ScriptWindow> windows_;
  std::map<std::string, HostFolderItem*> folders_;
  std::map<std::string, int32_t> variables_;  // made by byref arguments
  // Folder items and strings the plugin answered, one entry per reference to give back.
  std::vector<void*> owned_;
  bool companionChanged_ = false;
  ScriptRunner::CallHook callHook_;

  struct ArmedRaise {
    int line;
    NSObjectRef target;
    std::string selector;
  };
  std::vector<ArmedRaise> raises_;  // in the order the script armed them
  int line_ = 0;                    // the line running
  std::string where_;               // "NAME:" for messages, or "" for a script without a name
  size_t liveAtStart_;              // host objects alive before the script
};

namespace {

// For a raise that no frame of call() caught, such as one outside a plugin call; then
// gMethodInCall is null and the text says "the host". It ends the process itself, since there is
// no statement left to return to.
void CrashWithoutFrame(NSObjectRef raised) {
  FILE* out = gCrashOut != nullptr ? gCrashOut : stderr;
  std::string text =
      ScriptRunner::CrashText(raised, gMethodInCall != nullptr ? gMethodInCall : "the host");
  // The script's output so far goes out first, so that the crash line follows it.
  std::fflush(stdout);
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
  std::fflush(stderr);
  EndProcess(kCrashStatus);
}

}  // namespace

void InstallCrashHandler(FILE* out) {
  gCrashOut = out;
  platform_control::setUncaughtHandler(CrashWithoutFrame);
}

// Makes the interpreter's text available to CrashWithoutFrame, which stands outside the class, so
// both kinds of crash read alike.
std::string ScriptRunner::CrashText(NSObjectRef raised, const char* method) {
  return Interpreter::CrashText(raised, method);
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
