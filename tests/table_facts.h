// What the definition tables hold, counted from their rows, and the rows as
// plugin/tables.h writes them, each with the file its group names. Tests take
// their expected counts, indices and sizes from here; the registered counts
// themselves are pinned once, in test_tables.cpp (RegisteredFacts).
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

// A row of plugin/tables.h as written: its kind (M, P, B, S or F), the group it
// sits in and the functions it names.
struct Row {
  char kind;
  std::string group;  // the file the group header names, empty before the first header
  std::string declaration;
  std::vector<std::string> functions;
  int line;
};

// The arguments of a row, split at the commas outside parentheses and string
// literals, each without its surrounding blanks.
inline std::vector<std::string> SplitArguments(const std::string& arguments) {
  std::vector<std::string> out(1);
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const char c = arguments[i];
    if (quoted) {
      if (c == '\\' && i + 1 < arguments.size()) out.back() += arguments[i++];
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  for (std::string& item : out) item = std::regex_replace(item, std::regex(R"(^\s+|\s+$)"), "");
  return out;
}

// The file that generates the functions of a row of kind B, S or F; empty for M and
// P, whose functions are written by hand in the file of their group.
inline std::string GeneratingFile(char kind) {
  switch (kind) {
    case 'B':
      return "window/attributes/behaviour.cpp";
    case 'S':
      return "window/attributes/style_mask.cpp";
    case 'F':
      return "window/attributes/fixed.cpp";
    default:
      return "";
  }
}

// Every row of both tables in source order, each with the group it sits in: a
// group header is a comment naming a file (/* window/frame/frame.cpp */), a row a
// line that begins with its kind and its parenthesis.
inline std::vector<Row> ParseRows(const std::string& source) {
  const std::regex token(R"(^[ \t]*(?:/\* ([\w/]+\.cpp) \*/|([MPBSF])\())", std::regex::multiline);
  std::vector<Row> rows;
  std::string group;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), token);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      group = m[1];
      continue;
    }
    // The row's arguments run to its balancing parenthesis.
    const size_t open = static_cast<size_t>(m.position(0) + m.length(0));
    size_t close = open;
    int depth = 1;
    bool quoted = false;
    for (; close < source.size() && depth > 0; ++close) {
      const char c = source[close];
      if (quoted) {
        if (c == '\\') ++close;
        if (c == '"') quoted = false;
      } else if (c == '"') {
        quoted = true;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      }
    }
    const std::string arguments = source.substr(open, close - 1 - open);
    // The row's text joined across its continuation lines.
    const std::string joined = std::regex_replace(arguments, std::regex(R"(\\\n)"), " ");
    std::vector<std::string> args = SplitArguments(joined);
    const char kind = m[2].str()[0];
    const size_t first = (kind == 'M' || kind == 'P') ? 1 : 0;  // the flags come first
    Row row{kind,
            group,
            args.size() > first ? args[first] : "",
            {},
            1 + static_cast<int>(std::count(source.begin(), source.begin() + m.position(0), '\n'))};
    const size_t functions = kind == 'M' ? 1 : 2;
    for (size_t i = first + 1; i < args.size() && row.functions.size() < functions; ++i) {
      row.functions.push_back(args[i]);
    }
    rows.push_back(row);
  }
  return rows;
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
