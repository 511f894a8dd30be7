// What the definition tables hold, counted from their rows, and the rows as
// plugin/tables.cpp writes them, each with the file its group names. Tests take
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

inline std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Row {
  std::string group;  // the file the group header names, empty before the first header
  std::vector<std::string> functions;
  int line;
};

// The table text with its string literals emptied and its preprocessor lines blanked,
// so that declarations with parentheses and the row builders' own definitions do not
// read as rows.
inline std::string TableText(const std::string& source) {
  std::string text = std::regex_replace(source, std::regex(R"("([^"\\]|\\.)*")"), "\"\"");
  return std::regex_replace(text, std::regex(R"(^[ \t]*#[^\n]*)", std::regex::multiline), "");
}

inline std::vector<std::string> SplitArguments(const std::string& arguments) {
  std::vector<std::string> out;
  std::stringstream in(arguments);
  for (std::string item; std::getline(in, item, ',');) {
    item = std::regex_replace(item, std::regex(R"(^\s+|\s+$)"), "");
    out.push_back(item);
  }
  return out;
}

// Every row of both tables in source order, each with the group it sits in.
inline std::vector<Row> ParseRows(const std::string& source) {
  const std::string text = TableText(source);
  const std::regex token(
      R"(^[ \t]*// ([\w/]+\.cpp)[ \t]*$|\b(METHOD|PROPERTY)(_FLAGS)?\(([^()]*)\))",
      std::regex::multiline);
  std::vector<Row> rows;
  std::string group;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      group = m[1];
      continue;
    }
    std::vector<std::string> arguments = SplitArguments(m[4]);
    const size_t skipped = m[3].matched ? 2 : 1;  // the flags, then the declaration
    Row row{group,
            {},
            1 + static_cast<int>(std::count(text.begin(), text.begin() + m.position(0), '\n'))};
    if (arguments.size() > skipped)
      row.functions.assign(arguments.begin() + skipped, arguments.end());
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

// The declared names of the properties in the group of rows whose header names
// file, in row order.
inline std::vector<std::string> PropertiesOfGroup(const std::string& file) {
  std::vector<std::string> names;
  const std::string source = ReadSource("plugin/tables.cpp");
  size_t next = 0;  // the rows in source order are the two tables in order
  for (const Row& row : ParseRows(source)) {
    const size_t index = next++;
    if (row.group != file || row.functions.size() != 2) continue;
    const REALmethodDefinition& definition =
        index < GlobalRows() ? globalMethods[index] : windowsMethods[index - GlobalRows()];
    const std::string declaration = definition.declaration;
    names.push_back(declaration.substr(0, declaration.find_first_of(" (")));
  }
  return names;
}

}  // namespace table_facts
