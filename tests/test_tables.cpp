// The definition tables as an index of the system: every group of M and P rows in
// plugin/global_entries.def and plugin/window_entries.def begins with a comment
// naming the file that implements its functions, and that file must define each
// function the group's rows point at (the kind of a B, S or F row names the file
// that generates its functions). A row moved to the wrong group, or a function
// moved to another file without its group, leaves the reader at the wrong file;
// these tests catch both. And the registered counts, pinned once.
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

// A row of M or P names functions written by hand in the file its group header
// names. This check alone reads source text, for two facts the compiler does not
// keep: a group header is a comment, and which file defines a function is known to
// no compiled code. The rows themselves come from the compiler.
TEST(TableIndex, EachGroupFileDefinesTheFunctionsOfItsRows) {
  const std::vector<HandWrittenRow> rows = HandWrittenRows();
  ASSERT_FALSE(rows.empty());
  for (const HandWrittenRow& row : rows) {
    const std::string list = ReadSource(row.list);
    ASSERT_FALSE(list.empty()) << row.list << " not read";
    for (const std::string& function : row.functions) {
      const std::string group = GroupOf(list, function);
      if (group.empty()) {
        ADD_FAILURE() << row.list << ": the row of " << row.declaration << " (" << function
                      << ") has no group header above it";
        continue;
      }
      const std::string implementation = ReadSource(group);
      if (implementation.empty()) {
        ADD_FAILURE() << row.list << ": the group of " << row.declaration << " names " << group
                      << ", which is no file of the tree";
        continue;
      }
      EXPECT_TRUE(Defines(implementation, function))
          << row.list << ": " << function << " (" << row.declaration << ") is not defined in "
          << group << ", the file its group header names";
    }
  }
}

// The reader of group headers, on small lists where the answer is known.
struct GroupCase {
  const char* name;
  const char* list;
  const char* function;
  const char* group;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name << ": " << c.function << " in " << testing::PrintToString(c.list) << " is in "
      << testing::PrintToString(c.group);
}

const GroupCase kGroupCases[] = {
    {"under_its_header", "// a/one.cpp\nM(k, \"X\", Fx, void(void))\n", "Fx", "a/one.cpp"},
    {"the_last_header_above",
     "// a/one.cpp\nM(k, \"X\", Fx, void(void))\n// b/two.cpp\nM(k, \"Z\", Fz, void(void))\n", "Fz",
     "b/two.cpp"},
    {"a_later_header_does_not_count",
     "// a/one.cpp\nM(k, \"X\", Fx, void(void))\n// b/two.cpp\nM(k, \"Z\", Fz, void(void))\n", "Fx",
     "a/one.cpp"},
    {"across_generated_rows",
     "// a/one.cpp\nM(k, \"X\", Fx, void(void))\nF(\"Y\", G, S)\nP(k, \"Z\", Gz, Sz, char)\n", "Sz",
     "a/one.cpp"},
    {"on_a_continuation_line", "// a/one.cpp\nP(k, \"Y as Boolean\", GetY,\n  SetY, char)\n",
     "SetY", "a/one.cpp"},
    {"a_longer_name_is_another",
     "// a/one.cpp\nM(k, \"X\", FxLonger, void(void))\n// b/two.cpp\nM(k, \"Y\", Fx, void(void))\n",
     "Fx", "b/two.cpp"},
    {"documentation_and_definitions_are_not_rows",
     "//   M(flags, declaration, Fx, signature)\n#define M(flags, Fx)\n// a/one.cpp\nM(k, \"X\", "
     "Fx, "
     "void(void))\n",
     "Fx", "a/one.cpp"},
    {"a_declaration_is_not_a_function",
     "// a/one.cpp\nM(k, \"Fx as integer\", Other, void(void))\n// b/two.cpp\nM(k, \"Y\", Fx, "
     "void(void))\n",
     "Fx", "b/two.cpp"},
    {"no_header_above", "M(k, \"X\", Fx, void(void))\n// a/one.cpp\n", "Fx", ""},
    {"no_row_names_it", "// a/one.cpp\nM(k, \"X\", Fx, void(void))\n", "Fy", ""},
};

class TableIndexGroup : public testing::TestWithParam<GroupCase> {};

TEST_P(TableIndexGroup, FindsTheHeaderAboveTheRow) {
  EXPECT_EQ(GroupOf(GetParam().list, GetParam().function), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableIndexGroup, testing::ValuesIn(kGroupCases),
                         [](const testing::TestParamInfo<GroupCase>& info) {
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
