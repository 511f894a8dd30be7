// Host scripts: the text of what print writes, and of a crash.
#include "host/script_error.h"
#include "host/script_interpreter.h"
#include "platform/control.h"

namespace hostsim {

using script::Expr;
using script::Fail;
using script::Value;

// expr serves only the error message; the text comes from the value.
std::string ScriptRunner::Interpreter::format(const Value& value, const Expr& expr) {
  switch (value.kind) {
    case Value::Kind::Nothing:
      // For a member call the method is in expr.member, while expr.name is the window.
      Fail((expr.kind == Expr::Kind::Member ? expr.member : expr.name) +
           " gives no value to print");
    case Value::Kind::FolderItem: {
      // The value holds only a handle, so the object is looked up again: it may have been given
      // back since the value was made.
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

std::string ScriptRunner::CrashText(NSObjectRef raised, const char* method) {
  // Nil comes first, as there is no object to question.
  if (raised == nullptr) return std::string("crash: uncaught nil exception in ") + method;
  // A foreign object is reported without asking for its name or reason, which are read only from
  // the exceptions below.
  if (platform_control::isForeignObject(raised)) {
    return std::string("crash: uncaught foreign exception in ") + method;
  }
  return "crash: uncaught exception " + platform_control::exceptionName(raised) + ": " +
         platform_control::exceptionReason(raised) + " in " + method;
}

}  // namespace hostsim
