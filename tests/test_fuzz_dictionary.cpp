// The script fuzz target's dictionary (fuzz/fuzz_script.dict) against what a
// script can say: every statement word, every conversion with its parenthesis
// ("Boolean(", "Byte(") and every name the plugin registers on either route is
// an entry, so that generated inputs can reach every registered function and
// not only the seeds' copies.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "host/method_table.h"
#include "host/script_parser.h"
#include "platform/seam_messages.h"
#include "plugin_under_host.h"

namespace {

using testing_plugin::PluginUnderHost;
using testing_plugin::Route;

// The dictionary's entries, without their quotes and any trailing blank.
std::set<std::string> Entries() {
  std::ifstream in(std::string(SOURCE_DIR) + "/fuzz/fuzz_script.dict");
  std::set<std::string> entries;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
    std::string entry = line.substr(1, line.size() - 2);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    entries.insert(entry);
  }
  return entries;
}

TEST(FuzzDictionary, HoldsEveryStatementWord) {
  std::set<std::string> entries = Entries();
  ASSERT_FALSE(entries.empty()) << "fuzz/fuzz_script.dict not read";
  for (const std::string& word : hostsim::script::StatementWords()) {
    EXPECT_EQ(entries.count(word), 1u) << word << " is not in fuzz/fuzz_script.dict";
  }
}

// A raise names the selector it fires at: every selector a raise may name
// (PlatformRaiseMayName) is here.
TEST(FuzzDictionary, HoldsEverySeamSelector) {
  std::set<std::string> entries = Entries();
  for (const PlatformSeamMessage& m : kPlatformSeamMessages) {
    if (!PlatformRaiseMayName(m)) continue;
    EXPECT_EQ(entries.count(m.selector), 1u)
        << m.operation << ": \"" << m.selector << "\" is not in fuzz/fuzz_script.dict";
  }
}

TEST(FuzzDictionary, HoldsEveryConversionWithItsParenthesis) {
  std::set<std::string> entries = Entries();
  ASSERT_FALSE(entries.empty()) << "fuzz/fuzz_script.dict not read";
  for (const std::string& word : hostsim::script::ConversionWords()) {
    EXPECT_EQ(entries.count(word + "("), 1u) << word << "( is not in fuzz/fuzz_script.dict";
  }
}

class FuzzDictionaryRouteTest : public testing::TestWithParam<Route> {};

TEST_P(FuzzDictionaryRouteTest, HoldsEveryRegisteredName) {
  std::set<std::string> entries = Entries();
  PluginUnderHost plugin(testing_plugin::OptionsFor(GetParam()));
  ASSERT_TRUE(plugin.loaded());
  hostsim::MethodTable table =
      hostsim::MethodTable::FromRegistration(plugin.host().registration(), nullptr);
  ASSERT_FALSE(table.entries().empty());
  for (const auto& [key, entry] : table.entries()) {
    EXPECT_EQ(entries.count(entry.name), 1u) << entry.name << " is not in fuzz/fuzz_script.dict";
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, FuzzDictionaryRouteTest,
                         testing::Values(testing_plugin::kClassExtensionRoute,
                                         testing_plugin::kModuleRoute),
                         testing_plugin::RouteName);

}  // namespace
