// The definition tables as an index of the system: every group of rows in
// plugin/tables.cpp begins with a comment naming the file that implements its
// functions, and that file must define each function the group's rows point at.
// A row moved to the wrong group, or a function moved to another file without its
// group, leaves the reader at the wrong file; these tests catch both.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/tables.h"

namespace {

std::string ReadSource(const std::string& relative) {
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
std::string TableText(const std::string& source) {
  std::string text = std::regex_replace(source, std::regex(R"("([^"\\]|\\.)*")"), "\"\"");
  return std::regex_replace(text, std::regex(R"(^[ \t]*#[^\n]*)", std::regex::multiline), "");
}

std::vector<std::string> SplitArguments(const std::string& arguments) {
  std::vector<std::string> out;
  std::stringstream in(arguments);
  for (std::string item; std::getline(in, item, ',');) {
    item = std::regex_replace(item, std::regex(R"(^\s+|\s+$)"), "");
    out.push_back(item);
  }
  return out;
}

// Every row of both tables in source order, each with the group it sits in.
std::vector<Row> ParseRows(const std::string& source) {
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
bool Defines(const std::string& source, const std::string& function) {
  const std::regex definition("^[A-Za-z_][\\w \\*]*\\b" + function + "\\([^)]*\\)\\s*\\{");
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, definition)) return true;
  }
  return false;
}

TEST(TableIndex, EveryRowIsInAGroupThatNamesAnExistingFile) {
  const std::vector<Row> rows = ParseRows(ReadSource("plugin/tables.cpp"));
  ASSERT_EQ(rows.size(), static_cast<size_t>(kGlobalMethodCount + kWindowsMethodCount))
      << "the rows of plugin/tables.cpp were not all read";
  for (const Row& row : rows) {
    ASSERT_FALSE(row.group.empty()) << "tables.cpp:" << row.line << " has no group header above it";
    EXPECT_FALSE(ReadSource(row.group).empty())
        << "tables.cpp:" << row.line << " names " << row.group;
  }
}

TEST(TableIndex, EachGroupFileDefinesTheFunctionsOfItsRows) {
  for (const Row& row : ParseRows(ReadSource("plugin/tables.cpp"))) {
    const std::string implementation = ReadSource(row.group);
    ASSERT_FALSE(row.functions.empty()) << "tables.cpp:" << row.line;
    EXPECT_LE(row.functions.size(), 2u) << "tables.cpp:" << row.line;
    for (const std::string& function : row.functions) {
      EXPECT_TRUE(Defines(implementation, function))
          << "tables.cpp:" << row.line << ": " << function << " is not defined in " << row.group;
    }
  }
}

// The checker itself, on small tables where the answer is known.
struct IndexCase {
  const char* name;
  const char* table;
  std::vector<std::string> groups;
  std::vector<std::vector<std::string>> functions;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
  *os << c.name << ": table " << c.table << ", groups " << testing::PrintToString(c.groups)
      << ", functions " << testing::PrintToString(c.functions);
}

const IndexCase kIndexCases[] = {
    {"method_and_property",
     "// a/one.cpp\n    METHOD(\"X(a as integer) as Boolean\", Fx),\n"
     "    PROPERTY(\"Y as Boolean\", GetY,\n             SetY),\n",
     {"a/one.cpp", "a/one.cpp"},
     {{"Fx"}, {"GetY", "SetY"}}},
    {"flags_are_not_functions",
     "// a/one.cpp\n    METHOD_FLAGS(kBit, \"X\", Fx),\n// b/two.cpp\n    PROPERTY_FLAGS(kBit, "
     "\"Y\", G, S),\n",
     {"a/one.cpp", "b/two.cpp"},
     {{"Fx"}, {"G", "S"}}},
    {"builder_definitions_are_not_rows",
     "#define METHOD(decl, fn) METHOD_FLAGS(kDefault, decl, fn)\n// a/one.cpp\n    METHOD(\"X\", "
     "Fx),\n",
     {"a/one.cpp"},
     {{"Fx"}}},
    {"row_before_any_group", "    METHOD(\"X\", Fx),\n", {""}, {{"Fx"}}},
};

class TableIndexParser : public testing::TestWithParam<IndexCase> {};

TEST_P(TableIndexParser, ReadsGroupsAndFunctions) {
  const std::vector<Row> rows = ParseRows(GetParam().table);
  ASSERT_EQ(rows.size(), GetParam().groups.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].group, GetParam().groups[i]) << "row " << i;
    EXPECT_EQ(rows[i].functions, GetParam().functions[i]) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableIndexParser, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                           return info.param.name;
                         });

struct DefinitionCase {
  const char* source;
  const char* function;
  bool defines;
};

void PrintTo(const DefinitionCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.source) << (c.defines ? " defines " : " does not define ")
      << c.function;
}

const DefinitionCase kDefinitionCases[] = {
    {"char getX(REALwindow w) { return 0; }\n", "getX", true},
    {"int32_t MenuX(void) {\n", "MenuX", true},
    {"REALfolderItem GetX(REALwindow window) {\n", "GetX", true},
    {"char getX(REALwindow window);\n", "getX", false},  // a declaration
    {"  return getX(window);\n", "getX", false},         // a call
    {"char getXY(REALwindow w) { return 0; }\n", "getX", false},
    {"char agetX(REALwindow w) { return 0; }\n", "getX", false},
};

class TableIndexDefinition : public testing::TestWithParam<DefinitionCase> {};

TEST_P(TableIndexDefinition, TellsADefinitionFromOtherMentions) {
  EXPECT_EQ(Defines(GetParam().source, GetParam().function), GetParam().defines)
      << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Cases, TableIndexDefinition, testing::ValuesIn(kDefinitionCases));

}  // namespace
