// The names a host program uses, built from what a plugin registered: for each
// method or property its getter and setter, with the declared parameters and the
// C-level signature they are called with.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/declaration.h"
#include "host/ffi_call.h"
#include "host/host.h"

namespace hostsim {

// One function the host can call for a name: a method, a getter or a setter.
struct HostCallable {
  std::string declaration;                    // as registered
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

}  // namespace hostsim
