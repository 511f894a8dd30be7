// The host's declaration reader with random text.
//
// Checked on every input, besides the sanitizers:
//  - a declaration that reads, written out again in plain form, reads back to the
//    same name, parameters and result;
//  - a readable declaration of the shapes the tables use ("Name", "Name as T",
//    "Name(params) [as T]") stays readable after the module route's rewriting:
//    AddClassParameter gives the same method with "extends ref as window" first,
//    and the setter declaration of one with a result gives the same method with
//    "assigns value as T" last and no result.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/declaration.h"
#include "plugin/module_rewrite.h"

namespace {

using hostsim::Declaration;
using hostsim::DeclaredParameter;
using hostsim::ParseDeclaration;
using hostsim::ValueType;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsKeyword(const std::string& name) {
  const std::string lower = Lower(name);
  return lower == "byref" || lower == "byval" || lower == "extends" || lower == "assigns";
}

// A plain parameter named like a keyword is written with "byval", as it was read.
std::string Parameter(const DeclaredParameter& parameter) {
  std::string text = parameter.byRef             ? "byref "
                     : parameter.extends         ? "extends "
                     : parameter.assigns         ? "assigns "
                     : IsKeyword(parameter.name) ? "byval "
                                                 : "";
  return text + parameter.name + " as " + hostsim::TypeName(parameter.type);
}

std::string Render(const Declaration& declaration) {
  std::string text = declaration.name;
  if (declaration.hasParameterList) {
    text += "(";
    for (size_t i = 0; i < declaration.parameters.size(); ++i) {
      text += (i == 0 ? "" : ", ") + Parameter(declaration.parameters[i]);
    }
    text += ")";
  }
  if (declaration.result != ValueType::None)
    text += std::string(" as ") + hostsim::TypeName(declaration.result);
  return text;
}

bool SameParameter(const DeclaredParameter& a, const DeclaredParameter& b) {
  return a.name == b.name && a.type == b.type && a.byRef == b.byRef && a.extends == b.extends &&
         a.assigns == b.assigns;
}

bool SameParameters(const std::vector<DeclaredParameter>& a, size_t aFrom,
                    const std::vector<DeclaredParameter>& b, size_t bFrom, size_t count) {
  if (a.size() < aFrom + count || b.size() < bFrom + count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!SameParameter(a[aFrom + i], b[bFrom + i])) return false;
  }
  return true;
}

[[noreturn]] void Fail(const char* what, const std::string& text, const std::string& other,
                       const std::string& error) {
  std::fprintf(stderr, "declaration: %s\n  input: %s\n  other: %s\n  error: %s\n", what,
               text.c_str(), other.c_str(), error.c_str());
  std::abort();
}

void CheckRender(const std::string& text, const Declaration& declaration) {
  const std::string rendered = Render(declaration);
  Declaration again;
  std::string error;
  if (!ParseDeclaration(rendered, &again, &error))
    Fail("the plain form does not read", text, rendered, error);
  if (again.name != declaration.name || again.hasParameterList != declaration.hasParameterList ||
      again.result != declaration.result ||
      again.parameters.size() != declaration.parameters.size() ||
      !SameParameters(again.parameters, 0, declaration.parameters, 0,
                      declaration.parameters.size())) {
    Fail("the plain form reads differently", text, rendered, "");
  }
}

// Whether the table's shapes apply: the name first, then '(' for a parameter list
// or a blank before the result, a blank between ')' and the result, and no
// parameter name that the rewriting adds.
bool TableShape(const std::string& text, const Declaration& declaration) {
  if (text.size() > 900 || text.find('\0') != std::string::npos) return false;
  if (text.compare(0, declaration.name.size(), declaration.name) != 0) return false;
  const std::string rest = text.substr(declaration.name.size());
  if (declaration.hasParameterList ? rest.empty() || rest[0] != '('
                                   : !(rest.empty() || rest[0] == ' ')) {
    return false;
  }
  if (declaration.hasParameterList && declaration.parameters.empty()) return false;  // "Name()"
  const size_t close = rest.find(')');
  if (declaration.result != ValueType::None && close != std::string::npos &&
      rest[close + 1] != ' ') {
    return false;  // "Name(params)as T": the setter would read "valueas T"
  }
  for (const DeclaredParameter& parameter : declaration.parameters) {
    const std::string name = Lower(parameter.name);
    if (parameter.extends || parameter.assigns || name == "ref" || name == "value") return false;
  }
  return true;
}

void CheckRewriting(const std::string& text, const Declaration& declaration) {
  if (!TableShape(text, declaration)) return;
  const size_t count = declaration.parameters.size();

  char* rewritten = AddClassParameter(text.c_str(), "window");
  Declaration method;
  std::string error;
  if (!ParseDeclaration(rewritten, &method, &error))
    Fail("the rewritten method does not read", text, rewritten, error);
  if (method.name != declaration.name || !method.extendsWindow() ||
      method.parameters.size() != count + 1 || method.parameters[0].name != "ref" ||
      !SameParameters(method.parameters, 1, declaration.parameters, 0, count) ||
      method.result != declaration.result) {
    Fail("the rewritten method reads as another method", text, rewritten, "");
  }
  std::free(rewritten);

  // A window goes only as the extended object, so a window result makes no property.
  if (declaration.result == ValueType::None || declaration.result == ValueType::Window) return;
  char* setter = SetterDeclaration(text.c_str(), "window");
  if (setter == nullptr) Fail("no setter declaration", text, "", "");
  Declaration assign;
  if (!ParseDeclaration(setter, &assign, &error))
    Fail("the setter declaration does not read", text, setter, error);
  if (assign.name != declaration.name || !assign.extendsWindow() || !assign.isSetter() ||
      assign.parameters.size() != count + 2 ||
      !SameParameters(assign.parameters, 1, declaration.parameters, 0, count) ||
      assign.parameters.back().name != "value" ||
      assign.parameters.back().type != declaration.result || assign.result != ValueType::None) {
    Fail("the setter declaration reads as another method", text, setter, "");
  }
  std::free(setter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Declaration declaration;
  std::string error;
  if (!ParseDeclaration(text, &declaration, &error)) {
    if (error.empty()) Fail("refused without a message", text, "", "");
    return 0;
  }
  CheckRender(text, declaration);
  CheckRewriting(text, declaration);
  return 0;
}
