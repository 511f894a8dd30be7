// The method table: each registered declaration read once, getters and setters
// of one name put together, whichever registration route they came by.
#include "host/method_table.h"

#include "host/excerpt.h"
#include "host/host_internal.h"

namespace hostsim {

// Files one row under its lower-case name. On a conflict the earlier row stays and a warning is
// added, so the order of calls decides which one is used.
void MethodTable::add(const RegisteredMethod& method, bool classWindow,
                      std::vector<std::string>* warnings) {
  Declaration declaration;
  std::string error;
  if (!ParseDeclaration(method.declaration, &declaration, &error)) {
    warnings->push_back(error);
    // A failed parse may still have found the name. If so, the error is kept with the entry for
    // that name; if not, only the warning remains.
    if (declaration.name.empty()) return;
    HostEntry& entry = entries_[Lower(declaration.name)];
    if (entry.name.empty()) entry.name = declaration.name;
    entry.unreadable = error;
    return;
  }
  // In a class extension the route itself makes it a window method; elsewhere the declaration has
  // to say so with an extends parameter.
  bool onWindow = classWindow || declaration.extendsWindow();
  HostEntry& entry = entries_[Lower(declaration.name)];
  // An empty name marks an entry that the lookup has just created. The first spelling is kept for
  // display, while later spellings that differ only in case share the entry.
  if (entry.name.empty()) {
    entry.name = declaration.name;
    entry.onWindow = onWindow;
  } else if (entry.onWindow != onWindow) {
    warnings->push_back(Excerpt(declaration.name, '\0') +
                        " is registered both as a window method and as a "
                        "global method; the first is used");
    return;
  }

  HostCallable callable;
  callable.declaration = method.declaration;
  callable.function = method.function;
  callable.signature = SignatureOf(declaration, classWindow);
  for (const DeclaredParameter& parameter : declaration.parameters) {
    // The extended object is left out of the listed parameters, while the signature above is built
    // from the full declaration.
    if (!parameter.extends) callable.parameters.push_back(parameter);
  }
  // On the module route a property arrives as two rows, and this choice brings them together as
  // the two halves of one entry.
  std::optional<HostCallable>& slot = declaration.isSetter() ? entry.setter : entry.getter;
  if (slot) {
    warnings->push_back(Excerpt(declaration.name, '\0') +
                        " is registered twice; the first is used");
    return;
  }
  slot = callable;

  // A row with a setter (class extension) is a property: the setter takes the
  // property's value after the getter's arguments.
  if (method.setter != nullptr) {
    if (entry.setter) {
      warnings->push_back(Excerpt(declaration.name, '\0') + " has two setters; the first is used");
      return;
    }
    // Built from the getter's copy: a getter taking an index and returning a string gives a setter
    // taking the index, then the string, with no result. Parameters and signature must both gain
    // the value to stay in step.
    HostCallable setter = callable;
    setter.function = method.setter;
    setter.signature.result = ValueType::None;
    DeclaredParameter value;
    value.name = "value";
    value.type = declaration.result;
    value.assigns = true;
    setter.parameters.push_back(value);
    setter.signature.arguments.push_back(CallType{declaration.result, false});
    entry.setter = setter;
  }
}

MethodTable MethodTable::FromRegistration(const Registration& registration,
                                          std::vector<std::string>* warnings) {
  // Class extensions go in first, then modules, then single methods, so a duplicate is settled in
  // that order.
  MethodTable table;
  // Stands in for a null warnings list, so that add can write to it without checking.
  std::vector<std::string> ignored;
  if (warnings == nullptr) warnings = &ignored;
  for (const RegisteredDefinition& definition : registration.classes) {
    if (Lower(definition.name) != "window") {
      warnings->push_back("class extension of " + Excerpt(definition.name) +
                          " left out: this host extends only window");
      continue;
    }
    for (const RegisteredMethod& method : definition.methods) table.add(method, true, warnings);
  }
  for (const RegisteredDefinition& definition : registration.modules) {
    for (const RegisteredMethod& method : definition.methods) table.add(method, false, warnings);
  }
  for (const RegisteredMethod& method : registration.methods) table.add(method, false, warnings);
  return table;
}

// The pointer leads into the table itself and must not outlive it. An unknown name gives null and
// creates no entry.
const HostEntry* MethodTable::find(const std::string& name) const {
  auto found = entries_.find(Lower(name));
  return found != entries_.end() ? &found->second : nullptr;
}

}  // namespace hostsim
