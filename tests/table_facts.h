// What the definition tables hold, counted from their rows, and the hand-written
// rows as the compiler reads them (plugin/global_entries.def,
// plugin/window_entries.def). Tests take their expected counts, indices and sizes
// from here; the registered counts themselves are pinned once, in test_tables.cpp
// (RegisteredFacts).
#pragma once

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/tables.h"

namespace table_facts {

inline size_t WindowRows() { return static_cast<size_t>(kWindowsMethodCount); }
inline size_t GlobalRows() { return static_cast<size_t>(kGlobalMethodCount); }

// Rows of the Window extension table with a setter: its properties.
inline size_t WindowProperties() {
  return static_cast<size_t>(
      std::count_if(windowsMethods, windowsMethods + kWindowsMethodCount,
                    [](const REALmethodDefinition& row) { return row.setter != nullptr; }));
}

// The methods of the module route: a function and, for a property, a setter.
inline size_t ExtensionModuleMethods() { return WindowRows() + WindowProperties(); }
inline size_t GlobalModuleMethods() { return GlobalRows(); }

inline const REALmethodDefinition& LastWindowRow() {
  return windowsMethods[kWindowsMethodCount - 1];
}

// The name a row's declaration gives its entry.
inline std::string EntryName(const REALmethodDefinition& row) {
  const std::string declaration = row.declaration;
  return declaration.substr(0, declaration.find_first_of(" ("));
}

// Where the method of an entry's function sits in the extension module: after
// every earlier row's methods (a property's setter, then its getter) and its own
// setter. A row that later rows do not move, for tests that pin one far in.
inline size_t ExtensionModuleIndexOf(const std::string& name) {
  size_t index = 0;
  for (int32_t i = 0; i < kWindowsMethodCount; ++i) {
    const REALmethodDefinition& row = windowsMethods[i];
    if (row.setter != nullptr) ++index;
    if (EntryName(row) == name) return index;
    ++index;
  }
  return index;  // past the end: no such entry
}

// Where an entry sits among the global methods.
inline size_t GlobalIndexOf(const std::string& name) {
  size_t index = 0;
  while (index < GlobalRows() && EntryName(globalMethods[index]) != name) ++index;
  return index;
}

inline std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A row whose functions are written by hand (M or P), as the compiler reads it:
// the list it is a row of, its declaration and the functions it names.
struct HandWrittenRow {
  std::string list;
  std::string declaration;
  std::vector<std::string> functions;
};

inline std::vector<HandWrittenRow> HandWrittenRows() {
  return {
#define M(flags, declaration, function, signature) \
  {"plugin/global_entries.def", declaration, {#function}},
#include "plugin/global_entries.def"
#define M(flags, declaration, function, signature) \
  {"plugin/window_entries.def", declaration, {#function}},
#define P(flags, declaration, getter, setter, type) \
  {"plugin/window_entries.def", declaration, {#getter, #setter}},
#define B(...)
#define S(...)
#define F(...)
#include "plugin/window_entries.def"
  };
}

// The group of a hand-written function in the text of a list: the file that the
// last group header ("// window/frame/frame.cpp") above the row naming the
// function names. Other comments, the kinds' definitions and the declarations'
// text are not rows; empty
// when no row names the function or no header is above it.
inline std::string GroupOf(const std::string& list, const std::string& function) {
  const std::regex header(R"(^\s*// ([\w/]+\.cpp)\s*$)");
  const std::regex name("\\b" + function + "\\b");
  std::istringstream lines(list);
  std::string group;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      group = m[1];
      continue;
    }
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 2, "//") == 0 || line[start] == '#')
      continue;  // a blank line, a comment, a kind's definition
    const std::string code = std::regex_replace(line, std::regex(R"("[^"]*")"), "\"\"");
    if (std::regex_search(code, name)) return group;
  }
  return "";
}

// True when source holds a definition of function: a line that starts with its
// result type and the name and opens the body.
inline bool Defines(const std::string& source, const std::string& function) {
  const std::regex definition("^[A-Za-z_][\\w \\*]*\\b" + function + "\\([^)]*\\)\\s*\\{");
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, definition)) return true;
  }
  return false;
}

}  // namespace table_facts
