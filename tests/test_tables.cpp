// The definition tables as an index of the system: every group of rows in
// plugin/tables.cpp begins with a comment naming the file that implements its
// functions, and that file must define each function the group's rows point at.
// A row moved to the wrong group, or a function moved to another file without its
// group, leaves the reader at the wrong file; these tests catch both.
#include <gtest/gtest.h>

#include <iterator>
#include <regex>

#include <string>
#include <vector>

#include "plugin/tables.h"
#include "table_facts.h"

namespace {

using namespace table_facts;

// The registered facts, stated once: every other test takes its counts, indices
// and sizes from the tables (table_facts.h), so that a new row changes these
// lines and no others.
TEST(RegisteredFacts, TheTablesHoldTheRegisteredEntries) {
  EXPECT_EQ(GlobalRows(), 5u) << "global methods";
  EXPECT_EQ(WindowRows(), 53u) << "rows of the Window extension table";
  EXPECT_EQ(WindowProperties(), 38u) << "properties of the Window extension table";
  EXPECT_EQ(ExtensionModuleMethods(), 91u) << "methods of the extension module";
  EXPECT_EQ(GlobalModuleMethods(), 5u) << "methods of the globals module";
  EXPECT_EQ(windowsClass.methodCount, kWindowsMethodCount);
  EXPECT_EQ(windowsClass.methods, windowsMethods);
}

// The counts that prose states, against the tables: the reference's sentence on
// the backed-settings group, and the module route's methods named by the
// benchmark report and the record of its measurements.
TEST(ProseCounts, AgreeWithTheTables) {
  const char* const kNumberWords[] = {"No",  "One",   "Two",   "Three", "Four", "Five",
                                      "Six", "Seven", "Eight", "Nine",  "Ten"};
  const size_t backed = PropertiesOfGroup("window/attributes/behaviour.cpp").size();
  ASSERT_LT(backed, std::size(kNumberWords));
  const std::string descriptions = ReadSource("docs/reference/descriptions.toml");
  std::smatch sentence;
  ASSERT_TRUE(std::regex_search(descriptions, sentence,
                                std::regex(R"((\w+) propert(y is|ies are) backed by a setting)")))
      << "docs/reference/descriptions.toml states no number of backed properties";
  EXPECT_EQ(sentence[1].str(), kNumberWords[backed])
      << "docs/reference/descriptions.toml: \"" << sentence[0]
      << "\" but the group window/attributes/behaviour.cpp of plugin/tables.cpp has " << backed;

  const std::string methods = std::to_string(ExtensionModuleMethods()) + " + " +
                              std::to_string(GlobalModuleMethods()) + " methods";
  for (const char* file : {"BENCHMARKS.md", "bench/report.sh"}) {
    const std::string text = ReadSource(file);
    int stated = 0;
    const std::regex count(R"(\d+ \+ \d+ methods)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), count);
         it != std::sregex_iterator(); ++it, ++stated) {
      EXPECT_EQ(it->str(), methods) << file << " states \"" << it->str() << "\"";
    }
    EXPECT_GT(stated, 0) << file << " no longer states the module route's methods";
  }
  // "96 registered declarations": the functions the host is given, on either route.
  const std::string benchmarks = ReadSource("BENCHMARKS.md");
  const std::string registered =
      std::to_string(ExtensionModuleMethods() + GlobalModuleMethods()) + " registered";
  const std::regex count(R"(\b\d+ registered\b)");
  for (auto it = std::sregex_iterator(benchmarks.begin(), benchmarks.end(), count);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(it->str(), registered) << "BENCHMARKS.md states \"" << it->str() << "\"";
  }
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
