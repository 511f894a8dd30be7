// Host scripts: the value of each expression, and the calls of the plugin's
// functions from the host's top frame, where an object raised through it is a
// crash; and the crash of an object raised with no frame to catch it.
#include <cstdio>

#include "host/excerpt.h"
#include "host/host_internal.h"
#include "host/nearest_name.h"
#include "host/script_error.h"
#include "host/script_interpreter.h"
#include "host/supervisor.h"
#include "platform/control.h"

namespace hostsim {

using script::Expr;
using script::Fail;
using script::Value;

namespace {

// The script whose call is running, for the uncaught-exception handler.
const char* gMethodInCall = nullptr;
// Null until InstallCrashHandler sets it; CrashWithoutFrame then falls back to stderr.
FILE* gCrashOut = nullptr;

// Host strings made for a call's arguments; each goes back to the host when the
// call is over, or when the statement ends early. Lives outside the call's
// exception frame.
struct HeldStrings {
  // Keeps a reference to the host, so the host must outlive this object.
  explicit HeldStrings(Host& host) : host(host) {}
  // Covers the ways out that skip the explicit release() in invoke: a ScriptError from a later
  // argument or from prepare, and a ScriptCrash.
  ~HeldStrings() { release(); }
  // A copy would give the same strings back twice.
  HeldStrings(const HeldStrings&) = delete;
  HeldStrings& operator=(const HeldStrings&) = delete;
  void release() {
    for (HostString* string : held) host.objects().unlock(string);
    // Emptying the list makes a second release() do nothing, so the destructor may follow an
    // explicit call.
    held.clear();
  }
  Host& host;
  std::vector<HostString*> held;
};

// PlatformExceptionTry hands its body a single void*, so the prepared call and the place for its
// result travel together in here. Both pointers refer to locals that outlive the frame.
struct CallContext {
  PreparedCall* call;
  CallValue* result;
};

// Runs inside the exception frame. It holds nothing but a pointer, so there is nothing to clean up
// when a raise cuts it short.
void CallBody(void* context) {
  auto* c = static_cast<CallContext*>(context);
  c->call->invoke(c->result);
}

// The last stop for an object that no frame caught. It does not return: the text is written and
// flushed first, then the process ends with kCrashStatus, the same status a crash caught by call()
// gives the script.
void CrashWithoutFrame(NSObjectRef raised) {
  FILE* out = gCrashOut != nullptr ? gCrashOut : stderr;
  std::string text =
      ScriptRunner::CrashText(raised, gMethodInCall != nullptr ? gMethodInCall : "the host");
  // What the script already printed goes out before the crash line, so that a reader sees them in
  // the order they happened.
  std::fflush(stdout);
  std::fprintf(out, "%s\n", text.c_str());
  std::fflush(out);
  std::fflush(stderr);
  EndProcess(kCrashStatus);
}

}  // namespace

// Recursive: invoke evaluates each argument through here again. The depth is bounded by the
// parser's limit on nested calls.
Value ScriptRunner::Interpreter::evaluate(const Expr& expr) {
  switch (expr.kind) {
    case Expr::Kind::Literal:
      return script::LiteralValue(expr.literal);
    case Expr::Kind::Name:
      return evaluateName(expr);
    case Expr::Kind::Member: {
      // The window is looked up before the member, so a line with both names wrong is stopped by
      // the window.
      const ScriptWindow& window = windowNamed(expr.name);
      const HostEntry& entry = entryNamed(expr.member, true);
      if (!entry.onWindow) Fail(entry.name + " is a global method, not a method of a window");
      return invoke(entry, entry.getter, window.host, expr.arguments);
    }
    case Expr::Kind::Call:
      return evaluateCall(expr);
    case Expr::Kind::Conversion: {
      // front() needs an argument to be there; ParseConversion lets through exactly one. The name
      // compares exactly because the parser stores its own spelling: boolean(1) arrives here as
      // "Boolean".
      Value value = evaluate(expr.arguments.front());
      return expr.name == "Boolean" ? script::BooleanOfByte(value) : script::ByteOfBoolean(value);
    }
  }
  return Value{};
}

// A bare word is tried as a variable, then a folder, then a window, and last as a method called
// without arguments. Keys are in lower case, so Total and total are one variable.
Value ScriptRunner::Interpreter::evaluateName(const Expr& expr) {
  std::string key = Lower(expr.name);
  Value value;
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
    return evaluateCall(expr);
  } else {
    // The candidates for the suggestion: global methods and every name the script has made so far.
    std::vector<std::string> known = entryNames(false);
    for (const auto& [name, variable] : variables_) known.push_back(name);
    for (const auto& [name, folder] : folders_) known.push_back(name);
    for (const auto& [name, window] : windows_) known.push_back(window.host->name);
    Fail("unknown method, variable or folder " + Excerpt(expr.name) +
         NearestKnown(expr.name, known));
  }
  return value;
}

Value ScriptRunner::Interpreter::evaluateCall(const Expr& expr) {
  const HostEntry& entry = entryNamed(expr.name, false);
  // The name exists but needs a window, so the message shows the form to write instead of calling
  // it unknown.
  if (entry.onWindow) Fail(entry.name + " is a window method: call it as WINDOW." + entry.name);
  return invoke(entry, entry.getter, nullptr, expr.arguments);
}

// The common path of every call that reads a value: check the count, turn the arguments into call
// values, run the call, then turn its result into a script value.
Value ScriptRunner::Interpreter::invoke(const HostEntry& entry,
                                        const std::optional<HostCallable>& callable,
                                        HostWindow* window, const std::vector<Expr>& arguments) {
  // No getter to call: a reason recorded in the entry is preferred to the general message.
  if (!callable) {
    if (!entry.unreadable.empty()) Fail(entry.unreadable);
    Fail(entry.name + " cannot be read: it has a setter only");
  }
  const std::vector<DeclaredParameter>& parameters = callable->parameters;
  // Counts only what the script writes. The window of a member call is not among the parameters
  // and is added below.
  if (arguments.size() != parameters.size()) {
    Fail(entry.name + " takes " + std::to_string(parameters.size()) + " argument" +
         (parameters.size() == 1 ? "" : "s") + ", " + std::to_string(arguments.size()) + " given");
  }
  std::vector<CallValue> values;
  // The window goes first: w.F(5) passes the window as value 0 and 5 as value 1.
  if (window != nullptr) values.push_back(CallValue{.pointer = AsHandle(window)});
  // The host strings made for the arguments, given back however the call ends:
  // a later argument that fails, a call that cannot be made, a crash.
  HeldStrings strings(host_);
  // Left to right. A nested call runs to its end here, before the outer call() starts, so one
  // gMethodInCall is enough for both.
  for (size_t i = 0; i < parameters.size(); ++i) {
    values.push_back(argument(entry, parameters[i], i, arguments[i], &strings.held));
  }
  CallValue result;
  call(entry, *callable, values, &result);
  strings.release();
  ValueType type = callable->signature.result;
  // Only object results are looked up among the host's objects; the other types are read straight
  // from the result.
  return script::IsObjectType(type) ? objectValue(result.pointer)
                                    : script::ScalarValue(type, result);
}

CallValue ScriptRunner::Interpreter::argument(const HostEntry& entry,
                                              const DeclaredParameter& parameter, size_t index,
                                              const Expr& expr, std::vector<HostString*>* strings) {
  // A byref argument is never evaluated: the plugin gets the address of the variable itself and
  // may write to it.
  if (parameter.byRef) {
    std::string key = Lower(expr.name);
    if (expr.kind != Expr::Kind::Name || windows_.count(key) != 0 || folders_.count(key) != 0) {
      Fail("argument " + std::to_string(index + 1) + " of " + entry.name +
           " is byref: it takes a variable name");
    }
    // evaluateName looks at variables first, so a variable with a method's name would hide that
    // method from bare use.
    if (const HostEntry* global = globalNamed(expr.name); global != nullptr) {
      Fail("argument " + std::to_string(index + 1) + " of " + entry.name + " is byref: " +
           global->name + " is a method of the plugin, and a variable needs a name of its own");
    }
    // An unknown name becomes a new variable holding 0. std::map does not move its elements on
    // insertion, so the address stays good while later arguments add variables.
    return CallValue{.pointer = &variables_[key]};
  }
  // The start of a type error: "NAME takes" for an assigned value, otherwise for example "argument
  // 2 of NAME must be" for index 1.
  std::string which = parameter.assigns ? entry.name + " takes"
                                        : "argument " + std::to_string(index + 1) + " of " +
                                              entry.name + " must be";
  Value value = evaluate(expr);
  CallValue call = script::ToArgument(value, parameter.type, which);
  // Both tests matter: a value of another kind that ToArgument accepted for a String parameter
  // keeps the pointer it was given there.
  if (parameter.type == ValueType::String && value.kind == Value::Kind::String) {
    HostString* string = host_.objects().make<HostString>();
    string->text = value.text;
    // Recorded in the caller's HeldStrings, which gives it back after the call or when a later
    // argument fails.
    strings->push_back(string);
    call.pointer = AsHandle(string);
  }
  return call;
}

// The host's top frame: an object raised through it would take a real host down.
// The call is prepared before the frame: nothing inside it may own memory.
void ScriptRunner::Interpreter::call(const HostEntry& entry, const HostCallable& callable,
                                     const std::vector<CallValue>& values, CallValue* result) {
  PreparedCall prepared;
  std::string error;
  // A call that cannot be prepared is a script error, not a crash: the plugin has not been
  // entered.
  if (!prepared.prepare(callable.function, callable.signature, values, &error))
    Fail(entry.name + ": " + error);
  CallContext context{&prepared, result};
  // The hook runs outside the exception frame and before the method is noted as running.
  if (callHook_) callHook_(callable);
  gMethodInCall = entry.name.c_str();
  NSObjectRef raised;
  EnterPlugin(gMethodInCall);
  // A raise comes back as true instead of unwinding past this line, so LeavePlugin and the reset
  // below run either way. raised is read only in that case.
  const bool crashed = PlatformExceptionTry(&CallBody, &context, &raised);
  LeavePlugin();
  gMethodInCall = nullptr;
  // Thrown once the frame is closed. It unwinds through invoke, which gives the argument strings
  // back, up to runLines, which prints the text.
  if (crashed) throw ScriptCrash{ScriptRunner::CrashText(raised, entry.name.c_str())};
}

// Objects the plugin answers belong to the script from here on.
Value ScriptRunner::Interpreter::objectValue(void* handle) {
  Value value;
  value.handle = handle;
  HostObject* object = host_.objects().find(handle);
  // Null is tested before the failed lookup, so that a nil answer is a value and not an error.
  if (handle == nullptr) {
    value.kind = Value::Kind::Nil;
  } else if (object == nullptr) {
    Fail("the plugin answered an object the host does not know");
  } else if (object->kind == HostObject::Kind::FolderItem) {
    value.kind = Value::Kind::FolderItem;
    // The destructor gives back each entry that the host still knows. An object answered twice is
    // listed twice.
    owned_.push_back(handle);
  } else if (object->kind == HostObject::Kind::String) {
    value.kind = Value::Kind::String;
    // The text is copied, so the value no longer depends on the host string.
    value.text = static_cast<HostString*>(object)->text;
    owned_.push_back(handle);
  } else {
    // Not added to owned_: the script's windows are given back through windows_.
    value.kind = Value::Kind::Window;
  }
  return value;
}

void InstallCrashHandler(FILE* out) {
  // The stream is set first, so the handler has it from the moment it is installed.
  gCrashOut = out;
  platform_control::setUncaughtHandler(CrashWithoutFrame);
}

}  // namespace hostsim
