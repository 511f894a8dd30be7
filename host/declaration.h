// Declarations in the host language, as a plugin registers them:
//
//   Name [ "(" [ parameter { "," parameter } ] ")" ] [ "as" type ]
//   parameter: [ "byref" ] name "as" type
//            | "extends" name "as" type        (first parameter only)
//            | "assigns" name "as" type        (last parameter only)
//   type: Boolean | integer | double | single | string | folderitem | window
//
// Keywords and type names are case-insensitive ("boolean" and "Boolean" alike).
#pragma once

#include <string>
#include <vector>

namespace hostsim {

enum class ValueType { None, Boolean, Integer, Double, Single, String, FolderItem, Window };

// "Boolean", "integer", ... as the host language writes the type; "none" for None.
const char* TypeName(ValueType type);

struct DeclaredParameter {
  std::string name;
  ValueType type = ValueType::None;
  bool byRef = false;    // the function receives a pointer to the value (integers only)
  bool extends = false;  // the object the method extends: "extends ref as window"
  bool assigns = false;  // the new value of a property setter: "assigns value as T"
};

struct Declaration {
  std::string name;
  bool hasParameterList = false;  // "Name()" or "Name(...)" rather than a bare name
  std::vector<DeclaredParameter> parameters;
  ValueType result = ValueType::None;

  bool extendsWindow() const { return !parameters.empty() && parameters.front().extends; }
  bool isSetter() const { return !parameters.empty() && parameters.back().assigns; }
};

// Reads one declaration. False with a one-line message naming the method (or the
// declaration's text, when not even a name can be read) when it cannot be read.
bool ParseDeclaration(const std::string& text, Declaration* declaration, std::string* error);

}  // namespace hostsim
