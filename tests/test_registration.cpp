// Start-up registration: the declaration rewriting, the version table, the legacy
// conversions, and REALPluginMain end to end against a small recording host.
//
// REALPluginMain runs once per process and writes windowsClass and the entry-point
// cache in place, so every start-up scenario runs in a forked child of this
// program, which never runs start-up itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "child_exit.h"
#include "plugin/entry.h"
#include "plugin/legacy.h"
#include "plugin/module_rewrite.h"
#include "plugin/plugin_functions.h"
#include "plugin/startup_alloc.h"
#include "plugin/tables.h"
#include "table_facts.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

uint32_t WordAt(const void* record, size_t offset) {
  uint32_t word;
  memcpy(&word, static_cast<const char*>(record) + offset, sizeof word);
  return word;
}

template <typename T>
uint32_t Addr(T* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

REALproc Proc(auto function) { return reinterpret_cast<REALproc>(function); }

// ---- Allocation failure ----------------------------------------------------

// Fails the allocation with this call number (1-based), or none when 0.
int gFailCall = 0;
int gAllocCalls = 0;

void* FailingAlloc(size_t count, size_t size) {
  if (++gAllocCalls == gFailCall) return nullptr;
  return calloc(count, size);
}

void* NoMemory(size_t, size_t) { return nullptr; }

// Puts the default allocator back after a test that replaced it.
class AllocatorTest : public ::testing::Test {
 protected:
  void TearDown() override { gStartupAlloc = &calloc; }
};

// ---- A recording host ------------------------------------------------------

struct FakeHost {
  std::optional<double> version;         // none: "REALGetRBVersion" is withheld
  std::set<std::string> withheld;        // answered null at every question
  std::map<std::string, int> nullFirst;  // answered null this many times, then found
  std::vector<std::string> events;
  std::vector<REALclassDefinition*> classes;
  std::vector<REALmethodDefinition*> methods;
  std::vector<REALmoduleDefinition*> modules;
};

FakeHost* gHost = nullptr;

double HostGetVersion() {
  gHost->events.push_back("call REALGetRBVersion");
  return *gHost->version;
}

void HostRegisterPluginVersion(int32_t version) {
  gHost->events.push_back("call RegisterPluginVersion " + std::to_string(version));
}

void HostRegisterClassExtension(REALclassDefinition* definition) {
  gHost->events.push_back("call PluginRegisterClassExtension v" +
                          std::to_string(definition->version));
  gHost->classes.push_back(definition);
}

void HostRegisterMethod(REALmethodDefinition* method) {
  std::string row = "?";
  for (int i = 0; i < kGlobalMethodCount; ++i) {
    if (method == &globalMethods[i]) row = std::to_string(i);
  }
  gHost->events.push_back("call PluginRegisterMethod row" + row);
  gHost->methods.push_back(method);
}

void HostRegisterModule(REALmoduleDefinition* module) {
  gHost->events.push_back("call PluginRegisterModule " + std::string(module->name) + " v" +
                          std::to_string(module->version) + " n" +
                          std::to_string(module->methodCount));
  gHost->modules.push_back(module);
}

void* HostResolve(const char* name) {
  gHost->events.push_back(std::string("ask ") + name);
  if (gHost->withheld.count(name) != 0) return nullptr;
  auto later = gHost->nullFirst.find(name);
  if (later != gHost->nullFirst.end() && later->second > 0) {
    --later->second;
    return nullptr;
  }
  const std::map<std::string, void*> entries = {
      {"REALGetRBVersion", gHost->version ? reinterpret_cast<void*>(&HostGetVersion) : nullptr},
      {"RegisterPluginVersion", reinterpret_cast<void*>(&HostRegisterPluginVersion)},
      {"PluginRegisterClassExtension", reinterpret_cast<void*>(&HostRegisterClassExtension)},
      {"PluginRegisterMethod", reinterpret_cast<void*>(&HostRegisterMethod)},
      {"PluginRegisterModule", reinterpret_cast<void*>(&HostRegisterModule)},
  };
  auto entry = entries.find(name);
  return entry == entries.end() ? nullptr : entry->second;
}

// Runs body in a forked child, where start-up finds the system's statics as they
// were loaded. The child's failures are printed by the child and fail the test here.
void InChild(const std::function<void()>& body) {
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    body();
    fflush(stdout);
    fflush(stderr);
    testing_plugin::ChildExit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the start-up child failed (its messages are above); status " << status;
}

// Runs start-up against host (in the calling child).
void StartUp(FakeHost& host) {
  gHost = &host;
  REALPluginMain(&HostResolve);
}

// A method as the host reads it, from a current (24-byte) or legacy (16-byte) row.
struct HostMethod {
  REALproc function;
  REALproc setter;
  std::string declaration;
  uint32_t flags;
  bool declared;
};

std::vector<HostMethod> MethodsOf(const REALmoduleDefinition* module) {
  std::vector<HostMethod> out;
  size_t rowSize =
      module->version == 9 ? sizeof(REALmethodDefinitionLegacy) : sizeof(REALmethodDefinition);
  const char* rows = reinterpret_cast<const char*>(module->methods);
  for (int32_t i = 0; i < module->methodCount; ++i) {
    REALmethodDefinitionLegacy row;
    memcpy(&row, rows + i * rowSize, sizeof row);
    out.push_back({row.function, row.setter, row.declaration ? row.declaration : "", row.mFlags,
                   row.declaration != nullptr});
  }
  return out;
}

// ---- AddClassParameter and the setter declaration --------------------------

struct RewriteCase {
  std::string label;
  std::string declaration;
  std::string expected;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.label; }

std::string Name(size_t length) {
  std::string name;
  for (size_t i = 0; i < length; ++i) name += static_cast<char>('A' + i % 26);
  return name;
}

std::vector<RewriteCase> AddClassParameterCases() {
  const std::string ext = "(extends ref as window)";
  return {
      {"Property", "BackingScaleFactorQVR as double",
       "BackingScaleFactorQVR(extends ref as window) as double"},
      {"BareName", "RemoveWindowProxyIconQVR", "RemoveWindowProxyIconQVR(extends ref as window)"},
      {"ParameterList", "SmoothResizeQVR(width as integer,height as integer)",
       "SmoothResizeQVR(extends ref as window, width as integer,height as integer)"},
      {"ParameterListAndResult", "SetTransparencyQVR(value as integer) as boolean",
       "SetTransparencyQVR(extends ref as window, value as integer) as boolean"},
      {"ByrefParameters",
       "GetWindowBoundsQVR(byref x as integer, byref y as integer, byref w as integer, byref h as "
       "integer) as integer",
       "GetWindowBoundsQVR(extends ref as window, byref x as integer, byref y as integer, byref w "
       "as integer, "
       "byref h as integer) as integer"},
      {"BlankBeforeParenthesis", "Odd (x as integer)", "Odd(extends ref as window) (x as integer)"},
      {"Empty", "", ext},
      // No blank: cut to 999 characters.
      {"BareNameCutAt999", Name(990), (Name(990) + ext).substr(0, 999)},
      {"BareNameJustFits", Name(976), Name(976) + ext},
      {"BareNameLongerThanBuffer", Name(1500), Name(999)},
      // After a blank or parenthesis: cut to 998 characters.
      {"BlankCutAt998", Name(980) + " as Boolean",
       (Name(980) + ext + " as Boolean").substr(0, 998)},
      {"BlankJustFits", Name(964) + " as Boolean", Name(964) + ext + " as Boolean"},
      {"ParenthesisCutAt998", Name(980) + "(x as integer)",
       (Name(980) + "(extends ref as window, x as integer)").substr(0, 998)},
      {"BlankAtLastFormattedByte", Name(998) + " as Boolean", Name(998)},
      {"BlankAtLastByte", Name(999) + " as Boolean", Name(999)},
      // The scan stops copying at the buffer's last byte.
      {"BlankBeyondBuffer", Name(1200) + " as Boolean", Name(999)},
      {"ParenthesisBeyondBuffer", Name(1200) + "(x as integer)", Name(999)},
  };
}

class AddClassParameterTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(AddClassParameterTest, Rewrites) {
  char* result = AddClassParameter(GetParam().declaration.c_str(), "window");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(result), GetParam().expected);
  free(result);
}

INSTANTIATE_TEST_SUITE_P(Declarations, AddClassParameterTest,
                         ::testing::ValuesIn(AddClassParameterCases()),
                         [](const auto& info) { return info.param.label; });

std::vector<RewriteCase> SetterDeclarationCases() {
  return {
      {"Boolean", "ToolbarVisibleQVR as Boolean",
       "ToolbarVisibleQVR(extends ref as window, assigns value as Boolean)"},
      {"Single", "TransparencyQVR as single",
       "TransparencyQVR(extends ref as window, assigns value as single)"},
      {"Folderitem", "WindowProxyIconFileQVR as folderitem",
       "WindowProxyIconFileQVR(extends ref as window, assigns value as folderitem)"},
      {"BareName", "Plain", "Plain(extends ref as window, assigns value)"},
      // A ')' in the name comes before the extends parameter's: it is the first.
      {"CloseInName", "Odd)Name as Boolean",
       "Odd, assigns valueName(extends ref as window) as Boolean)"},
      // A '(' never closed: the rewritten text has no ')', so "assigns value" goes
      // at its first blank, and the tail starts at that blank.
      {"ParenthesisNeverClosed", "SetTransparencyQVR(valu",
       "SetTransparencyQVR(extends(assigns value ref as window, valu)"},
      // The rewritten name was cut before its ')': "assigns value" goes at the first blank.
      {"CutBeforeParenthesis", Name(980),
       (Name(980) + "(extends(assigns value ref as win)").substr(0, 998)},
      {"CutBeforeParenthesisAtLastByte", Name(990), Name(990) + "(extends"},
      // A cut rewritten string is cut again.
      {"SetterCutAt998", Name(960) + " as Boolean",
       (Name(960) + "(extends ref as window, assigns value as Boolean)").substr(0, 998)},
  };
}

class SetterDeclarationTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SetterDeclarationTest, AddsAssignsValue) {
  char* result = SetterDeclaration(GetParam().declaration.c_str(), "window");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(std::string(result), GetParam().expected);
  free(result);
}

INSTANTIATE_TEST_SUITE_P(Declarations, SetterDeclarationTest,
                         ::testing::ValuesIn(SetterDeclarationCases()),
                         [](const auto& info) { return info.param.label; });

// The rewriting as its steps state it, over a zero-filled buffer of 1000 bytes with
// the C library's bounded format: every cut length is held against this.
constexpr int kBuffer = 1000;

struct Buffer {
  char bytes[kBuffer] = {};
  std::string text() const { return bytes; }
};

// Finds the first character of stops in text and copies what comes before it, as
// far as the buffer's last byte; answers where the first of stops is (or the size).
size_t ScanInto(Buffer& buffer, const std::string& text, const char* stops) {
  const size_t at = std::min(text.find_first_of(stops), text.size());
  text.copy(buffer.bytes, std::min<size_t>(at, kBuffer - 1));
  return at;
}

std::string ModelAddClassParameter(const std::string& declaration, const std::string& cls) {
  Buffer buffer;
  const size_t i = ScanInto(buffer, declaration, " (");
  if (i == declaration.size()) {
    snprintf(buffer.bytes, kBuffer, "%s(extends ref as %s)", declaration.c_str(), cls.c_str());
  } else if (i >= kBuffer - 1) {
    // Found past the buffer's last byte: the scan's copy is all there is.
  } else if (declaration[i] == ' ') {
    snprintf(buffer.bytes + i, kBuffer - 1 - i, "(extends ref as %s)%s", cls.c_str(),
             declaration.c_str() + i);
  } else {
    snprintf(buffer.bytes + i, kBuffer - 1 - i, "(extends ref as %s, %s", cls.c_str(),
             declaration.c_str() + i + 1);
  }
  return buffer.text();
}

std::optional<std::string> ModelSetterDeclaration(const std::string& declaration,
                                                  const std::string& cls) {
  const std::string rewritten = ModelAddClassParameter(declaration, cls);
  Buffer buffer;
  size_t j = ScanInto(buffer, rewritten, ")");
  if (j < rewritten.size()) {
    snprintf(buffer.bytes + j, kBuffer - 1 - j, ", assigns value%s)", rewritten.c_str() + j + 1);
    return buffer.text();
  }
  buffer = Buffer();
  j = ScanInto(buffer, rewritten, " ");
  if (j == rewritten.size()) return std::nullopt;
  snprintf(buffer.bytes + j, kBuffer - 1 - j, "(assigns value%s)", rewritten.c_str() + j);
  return buffer.text();
}

// Every length from empty to past the buffer, for each form of declaration and a
// few class names: the first cut one past each just-fitting length, the cuts of a
// class name other than "window", and a '(' never closed all come up.
TEST(Declarations, EveryCutLengthAsTheBoundedFormatCutsIt) {
  struct Form {
    const char* label;
    std::string tail;
  };
  const Form forms[] = {
      {"bare name", ""},
      {"blank", " as Boolean"},
      {"parameter list", "(x as integer) as Boolean"},
      {"parenthesis never closed", "(valu"},
  };
  for (const char* cls : {"window", "w", "DocumentWindowWithALongerClassNameQVR", "odd)class"}) {
    for (const Form& form : forms) {
      for (size_t length = form.tail.size(); length <= 1010; ++length) {
        const std::string declaration = Name(length - form.tail.size()) + form.tail;
        SCOPED_TRACE(std::string(form.label) + ", class " + cls + ", length " +
                     std::to_string(length));
        char* rewritten = AddClassParameter(declaration.c_str(), cls);
        char* setter = SetterDeclaration(declaration.c_str(), cls);
        ASSERT_NE(rewritten, nullptr);
        const std::optional<std::string> expected = ModelSetterDeclaration(declaration, cls);
        EXPECT_EQ(rewritten, ModelAddClassParameter(declaration, cls));
        EXPECT_EQ(setter == nullptr ? std::nullopt : std::optional<std::string>(setter), expected);
        const bool same = !::testing::Test::HasFailure();
        free(rewritten);
        free(setter);
        if (!same) return;  // the first length that differs says enough
      }
    }
  }
}

TEST(SetterDeclaration, NeitherParenthesisNorBlankGivesNoDeclaration) {
  EXPECT_EQ(SetterDeclaration(Name(1200).c_str(), "window"), nullptr);
}

TEST_F(AllocatorTest, RewritingWithoutMemoryGivesNoDeclaration) {
  gStartupAlloc = &NoMemory;
  EXPECT_EQ(AddClassParameter("ModifiedQVR as Boolean", "window"), nullptr);
  EXPECT_EQ(SetterDeclaration("ModifiedQVR as Boolean", "window"), nullptr);
  // The rewritten getter text is put together in place: the setter's declaration
  // is the one allocation, so nothing made on the way is left over or lost.
  gFailCall = 1;
  gAllocCalls = 0;
  gStartupAlloc = &FailingAlloc;
  EXPECT_EQ(SetterDeclaration("ModifiedQVR as Boolean", "window"), nullptr);
  gFailCall = 2;
  gAllocCalls = 0;
  char* setter = SetterDeclaration("ModifiedQVR as Boolean", "window");
  ASSERT_NE(setter, nullptr);
  EXPECT_STREQ(setter, "ModifiedQVR(extends ref as window, assigns value as Boolean)");
  EXPECT_EQ(gAllocCalls, 1);
  free(setter);
}

// ---- The version table -----------------------------------------------------

struct VersionCase {
  const char* label;
  double hostVersion;
  int32_t recordVersion;
  RegistrationRoute route;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.label; }

constexpr auto kClass = RegistrationRoute::ClassExtension;
constexpr auto kModule = RegistrationRoute::Module;

const VersionCase kVersionCases[] = {
    {"None", 0.0, 9, kClass},
    {"JustBelow2012", std::nextafter(2012.0, 0.0), 9, kClass},
    {"Exactly2012", 2012.0, 10, kClass},
    {"JustBelow2013", std::nextafter(2013.0, 0.0), 10, kClass},
    {"Exactly2013", 2013.0, 11, kModule},
    {"JustBelow2013_03", std::nextafter(2013.03, 0.0), 11, kModule},
    {"Exactly2013_03", 2013.03, 12, kModule},
    {"JustBelow2013_04", std::nextafter(2013.04, 0.0), 12, kModule},
    {"Exactly2013_04", 2013.04, 13, kModule},
    {"JustBelow3000", std::nextafter(3000.0, 0.0), 13, kModule},
    {"Exactly3000", 3000.0, 13, kClass},
    {"Infinity", std::numeric_limits<double>::infinity(), 13, kClass},
    {"Negative", -2013.04, 9, kClass},
    {"NotANumber", kNaN, 9, kModule},
};

class VersionTableTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTableTest, ChoosesRecordVersionAndRoute) {
  EXPECT_EQ(RecordVersionFor(GetParam().hostVersion), GetParam().recordVersion);
  EXPECT_EQ(RouteFor(GetParam().hostVersion), GetParam().route);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, VersionTableTest, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Legacy conversions, directly ------------------------------------------

TEST(FixProperties, NoArrayGivesNull) {
  REALproperty one[1] = {};
  EXPECT_EQ(FixProperties(nullptr, 0), nullptr);
  EXPECT_EQ(FixProperties(nullptr, 3), nullptr);
  EXPECT_EQ(FixProperties(one, 0), nullptr);
}

TEST(FixProperties, KeepsTheFirstTenWordsOfEach) {
  REALproperty properties[2];
  for (uint32_t i = 0; i < 24; ++i) properties[i / 12].fields[i % 12] = 100 + i;
  REALpropertyLegacy* legacy = FixProperties(properties, 2);
  ASSERT_NE(legacy, nullptr);
  for (uint32_t p = 0; p < 2; ++p) {
    for (uint32_t f = 0; f < 10; ++f) EXPECT_EQ(legacy[p].fields[f], 100 + p * 12 + f);
  }
  free(legacy);
}

TEST_F(AllocatorTest, FixPropertiesWithoutMemoryGivesNull) {
  REALproperty one[1] = {};
  gStartupAlloc = &NoMemory;
  EXPECT_EQ(FixProperties(one, 1), nullptr);
}

TEST(FixModule, ConvertsRowsAndKeepsCountsOfNullArrays) {
  REALmethodDefinition rows[2] = {
      {Proc(&RBSmoothResize), nullptr, "a", 0x10, 7, rows},
      {Proc(&IsToolboxVisible1), Proc(&SetToolboxVisible1), "b", 0x14, 8, rows},
  };
  REALmoduleDefinition module = {};
  module.version = 13;
  module.name = "m";
  module.methods = rows;
  module.methodCount = 2;
  module.constantCount = 4;  // null array with a count
  int32_t saved = CurrentREALControlVersion;
  CurrentREALControlVersion = 9;
  REALmoduleDefinitionLegacy* legacy = FixModule(&module);
  CurrentREALControlVersion = saved;

  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(WordAt(legacy, 0), 9u);
  EXPECT_EQ(WordAt(legacy, 4), Addr(module.name));
  EXPECT_EQ(WordAt(legacy, 12), 2u);
  EXPECT_EQ(WordAt(legacy, 16), 0u);
  EXPECT_EQ(WordAt(legacy, 20), 4u);
  for (size_t offset = 24; offset < 48; offset += 4)
    EXPECT_EQ(WordAt(legacy, offset), 0u) << offset;
  const void* legacyRows = legacy->methods;
  ASSERT_NE(legacyRows, nullptr);
  EXPECT_EQ(memcmp(legacyRows, &rows[0], 16), 0);
  EXPECT_EQ(memcmp(static_cast<const char*>(legacyRows) + 16, &rows[1], 16), 0);
  free(legacy->methods);
  free(legacy);
}

// One array field of a record: the offset of its pointer (its count follows),
// the same in both layouts, and the element sizes of the current and the legacy
// layout. Each source element is filled with bytes of its own, so that a wrong
// size on either side shows.
struct ArrayField {
  const char* name;
  size_t offset;
  size_t size;
  size_t legacySize;
};

constexpr int32_t kElements = 3;

struct SourceArrays {
  std::vector<std::vector<unsigned char>> arrays;

  void fill(void* record, const ArrayField* fields, size_t count) {
    for (size_t f = 0; f < count; ++f) {
      std::vector<unsigned char> bytes(fields[f].size * kElements);
      for (size_t b = 0; b < bytes.size(); ++b)
        bytes[b] = static_cast<unsigned char>(1 + f * 37 + b);
      arrays.push_back(std::move(bytes));
      uint32_t pointer = Addr(arrays.back().data());
      memcpy(static_cast<char*>(record) + fields[f].offset, &pointer, 4);
      memcpy(static_cast<char*>(record) + fields[f].offset + 4, &kElements, 4);
    }
  }

  // Each legacy array holds the leading legacySize bytes of each source element.
  void expectConverted(const void* legacy, const ArrayField* fields, size_t count) const {
    for (size_t f = 0; f < count; ++f) {
      SCOPED_TRACE(fields[f].name);
      const auto* converted =
          reinterpret_cast<const unsigned char*>(WordAt(legacy, fields[f].offset));
      EXPECT_EQ(WordAt(legacy, fields[f].offset + 4), static_cast<uint32_t>(kElements));
      ASSERT_NE(converted, nullptr);
      EXPECT_NE(converted, arrays[f].data());
      for (int32_t i = 0; i < kElements; ++i) {
        EXPECT_EQ(memcmp(converted + i * fields[f].legacySize,
                         arrays[f].data() + i * fields[f].size, fields[f].legacySize),
                  0)
            << "element " << i;
      }
    }
  }
};

const ArrayField kModuleArrays[] = {
    {"methods", 8, 24, 16},     {"constants", 16, 20, 12}, {"properties", 24, 48, 40},
    {"structures", 32, 24, 16}, {"enums", 40, 28, 20},
};

TEST(FixModule, ConvertsEveryArrayToItsLegacyElementSize) {
  REALmoduleDefinition module = {};
  module.name = "m";
  SourceArrays sources;
  sources.fill(&module, kModuleArrays, std::size(kModuleArrays));
  int32_t saved = CurrentREALControlVersion;
  CurrentREALControlVersion = 9;
  REALmoduleDefinitionLegacy* legacy = FixModule(&module);
  CurrentREALControlVersion = saved;
  ASSERT_NE(legacy, nullptr);
  sources.expectConverted(legacy, kModuleArrays, std::size(kModuleArrays));
  for (const ArrayField& field : kModuleArrays)
    free(reinterpret_cast<void*>(WordAt(legacy, field.offset)));
  free(legacy);
}

// The class's own method rows stay: the host reads them.
const ArrayField kClassArrays[] = {
    {"properties", 28, 48, 40},       {"events", 44, 16, 8},         {"constants", 72, 20, 12},
    {"sharedProperties", 84, 48, 40}, {"sharedMethods", 92, 24, 16},
};

TEST(StartupLayout, LegacyClassConvertsEveryArrayToItsLegacyElementSize) {
  InChild([] {
    SourceArrays sources;
    sources.fill(&windowsClass, kClassArrays, std::size(kClassArrays));
    FakeHost host{std::nullopt, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ASSERT_EQ(host.classes.size(), 1u);
    EXPECT_EQ(WordAt(&windowsClass, 0), 9u);
    sources.expectConverted(&windowsClass, kClassArrays, std::size(kClassArrays));
  });
}

// The plain words of the class record, each holding a pattern of its own before
// the conversion: those the legacy layout keeps are copied, the four past the
// legacy record stay as they were, and the two at 64 and 68 are 0 whatever they held.
TEST(StartupLayout, LegacyClassKeepsItsPlainWordsAndClearsTheTwoAt64) {
  InChild([] {
    const size_t kept[] = {8, 12, 16, 20, 24, 52, 56, 60, 80, 100, 104, 108, 112};
    const size_t cleared[] = {64, 68};
    auto pattern = [](size_t offset) { return 0xA5000000u | static_cast<uint32_t>(offset); };
    char* record = reinterpret_cast<char*>(&windowsClass);
    auto write = [&](size_t offset) {
      const uint32_t word = pattern(offset);
      memcpy(record + offset, &word, sizeof word);
    };
    for (size_t offset : kept) write(offset);
    for (size_t offset : cleared) write(offset);
    FakeHost host{std::nullopt, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ASSERT_EQ(host.classes.size(), 1u);
    EXPECT_EQ(WordAt(record, 0), 9u);
    for (size_t offset : kept) EXPECT_EQ(WordAt(record, offset), pattern(offset)) << offset;
    for (size_t offset : cleared) EXPECT_EQ(WordAt(record, offset), 0u) << offset;
  });
}

// A host that hands over no resolver: start-up asks nothing and finds no entry
// point, so it registers nothing, and it does not crash; the record version is
// that of a host that reports no version.
TEST(StartupLayout, ANullResolverIsAskedNothing) {
  InChild([] {
    rbversion_rbversion = 0.0;  // as the plugin is loaded
    REALPluginMain(nullptr);
    EXPECT_EQ(rbversion_rbversion, 0.0);
    EXPECT_EQ(CurrentREALControlVersion, RecordVersionFor(0.0));
  });
}

// ---- Start-up end to end: the host calls in order --------------------------

struct StartupCase {
  std::string label;
  std::optional<double> version;
  std::set<std::string> withheld;
  std::map<std::string, int> nullFirst;
  std::vector<std::string> events;
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.label; }

using Events = std::vector<std::string>;

Events Cat(std::initializer_list<Events> parts) {
  Events out;
  for (const Events& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Events Announce(int version) {
  return {"ask REALGetRBVersion", "call REALGetRBVersion", "ask RegisterPluginVersion",
          "call RegisterPluginVersion " + std::to_string(version)};
}

Events ClassExtension(int version) {
  return {"ask PluginRegisterClassExtension",
          "call PluginRegisterClassExtension v" + std::to_string(version)};
}

Events MethodCalls(int firstRow) {
  Events out;
  for (int row = firstRow; row < kGlobalMethodCount; ++row)
    out.push_back("call PluginRegisterMethod row" + std::to_string(row));
  return out;
}

// The registration of one module with its version and method count.
std::string ModuleCall(const char* name, int version, size_t methods) {
  return "call PluginRegisterModule " + std::string(name) + " v" + std::to_string(version) + " n" +
         std::to_string(methods);
}
std::string ExtensionModuleCall(int version, size_t methods) {
  return ModuleCall("windowWindowExtensionQVR", version, methods);
}
std::string GlobalsModuleCall(int version) {
  return ModuleCall("WindowGlobalsQVR", version, table_facts::GlobalModuleMethods());
}

Events Modules(int version) {
  return {"ask PluginRegisterModule",
          ExtensionModuleCall(version, table_facts::ExtensionModuleMethods()),
          GlobalsModuleCall(version)};
}

const Events kAskMethod = {"ask PluginRegisterMethod"};
const Events kAskModule = {"ask PluginRegisterModule"};

std::vector<StartupCase> StartupCases() {
  const std::set<std::string> all = {"RegisterPluginVersion", "PluginRegisterClassExtension",
                                     "PluginRegisterMethod", "PluginRegisterModule"};
  return {
      {"NothingAnswered",
       std::nullopt,
       all,
       {},
       Cat({{"ask REALGetRBVersion", "ask RegisterPluginVersion",
             "ask PluginRegisterClassExtension"},
            Events(table_facts::GlobalRows(), kAskMethod[0])})},
      {"NoVersion",
       std::nullopt,
       {},
       {},
       Cat({{"ask REALGetRBVersion", "ask RegisterPluginVersion", "call RegisterPluginVersion 9"},
            ClassExtension(9),
            kAskMethod,
            MethodCalls(0)})},
      {"Host2011",
       2011.5,
       {},
       {},
       Cat({Announce(9), ClassExtension(9), kAskMethod, MethodCalls(0)})},
      {"Host2012",
       2012.0,
       {},
       {},
       Cat({Announce(10), ClassExtension(10), kAskMethod, MethodCalls(0)})},
      {"Host2013", 2013.0, {}, {}, Cat({Announce(11), Modules(11)})},
      {"Host2013_03", 2013.03, {}, {}, Cat({Announce(12), Modules(12)})},
      {"Host2013_04", 2013.04, {}, {}, Cat({Announce(13), Modules(13)})},
      {"Host3000",
       3000.0,
       {},
       {},
       Cat({Announce(13), ClassExtension(13), kAskMethod, MethodCalls(0)})},
      {"HostNaN", kNaN, {}, {}, Cat({Announce(9), Modules(9)})},
      // Entry points withheld.
      {"NoRegisterPluginVersion",
       2012.5,
       {"RegisterPluginVersion"},
       {},
       Cat({{"ask REALGetRBVersion", "call REALGetRBVersion", "ask RegisterPluginVersion"},
            ClassExtension(10),
            kAskMethod,
            MethodCalls(0)})},
      {"NoClassExtension",
       2012.5,
       {"PluginRegisterClassExtension"},
       {},
       Cat({Announce(10), {"ask PluginRegisterClassExtension"}, kAskMethod, MethodCalls(0)})},
      {"NoRegisterMethod",
       2012.5,
       {"PluginRegisterMethod"},
       {},
       Cat({Announce(10), ClassExtension(10), kAskMethod, kAskMethod, kAskMethod, kAskMethod,
            kAskMethod})},
      {"NoRegisterModule",
       2013.04,
       {"PluginRegisterModule"},
       {},
       Cat({Announce(13), kAskModule, kAskModule})},
      {"NoRegisterModuleLegacy",
       kNaN,
       {"PluginRegisterModule"},
       {},
       Cat({Announce(9), kAskModule, kAskModule})},
      // Answered null first and found later.
      {"RegisterMethodFoundLater",
       2012.5,
       {},
       {{"PluginRegisterMethod", 1}},
       Cat({Announce(10), ClassExtension(10), kAskMethod, kAskMethod, MethodCalls(1)})},
      {"RegisterModuleFoundLater",
       2013.04,
       {},
       {{"PluginRegisterModule", 1}},
       Cat({Announce(13), kAskModule, kAskModule, {GlobalsModuleCall(13)}})},
  };
}

class StartupOrderTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupOrderTest, HostCallsInOrder) {
  InChild([] {
    const StartupCase& c = GetParam();
    FakeHost host{c.version, c.withheld, c.nullFirst, {}, {}, {}, {}};
    StartUp(host);
    EXPECT_EQ(host.events, c.events);
    EXPECT_STREQ(gpartname, "Window");
  });
}

INSTANTIATE_TEST_SUITE_P(Routes, StartupOrderTest, ::testing::ValuesIn(StartupCases()),
                         [](const auto& info) { return info.param.label; });

// ---- Start-up end to end: what the host receives, byte by byte -------------

TEST(StartupLayout, ClassExtensionRouteHandsOverTheStaticRecords) {
  InChild([] {
    FakeHost host{2012.0, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ASSERT_EQ(host.classes.size(), 1u);
    const REALclassDefinition* cls = host.classes[0];
    EXPECT_EQ(cls, &windowsClass);
    EXPECT_EQ(WordAt(cls, 0), 10u);
    EXPECT_STREQ(reinterpret_cast<const char*>(WordAt(cls, 4)), "window");
    EXPECT_EQ(WordAt(cls, 36), Addr(windowsMethods));
    EXPECT_EQ(WordAt(cls, 40), table_facts::WindowRows());
    for (size_t offset = 8; offset < 116; offset += 4) {
      if (offset != 36 && offset != 40) {
        EXPECT_EQ(WordAt(cls, offset), 0u) << "offset " << offset;
      }
    }

    int setters = 0;
    for (int i = 0; i < kWindowsMethodCount; ++i) {
      const char* row = reinterpret_cast<const char*>(windowsMethods) + 24 * i;
      EXPECT_NE(WordAt(row, 0), 0u) << "row " << i;
      EXPECT_NE(WordAt(row, 8), 0u) << "row " << i;
      EXPECT_EQ(WordAt(row, 12), i < 3 ? 0x4u : 0x00100000u) << "row " << i;
      EXPECT_EQ(WordAt(row, 16), 0u);
      EXPECT_EQ(WordAt(row, 20), 0u);
      setters += WordAt(row, 4) != 0;
    }
    EXPECT_EQ(setters, static_cast<int>(table_facts::WindowProperties()));
    const char* row1 = reinterpret_cast<const char*>(&windowsMethods[1]);
    EXPECT_EQ(WordAt(row1, 0), Addr(Proc(&IsToolboxVisible1)));
    EXPECT_EQ(WordAt(row1, 4), Addr(Proc(&SetToolboxVisible1)));
    EXPECT_STREQ(reinterpret_cast<const char*>(WordAt(row1, 8)), "ToolbarVisibleQVR as Boolean");

    const char* globals[] = {"MenuBarHeightQVR as integer", "HideAllFloatingWindowsQVR",
                             "ShowAllFloatingWindowsQVR", "AreFloatingWindowsVisibleQVR as Boolean",
                             "CollapseAllWindowsQVR(collapse as Boolean)"};
    ASSERT_EQ(host.methods.size(), table_facts::GlobalRows());
    for (int i = 0; i < kGlobalMethodCount; ++i) {
      EXPECT_STREQ(host.methods[i]->declaration, globals[i]);
      EXPECT_EQ(host.methods[i]->setter, nullptr);
      EXPECT_EQ(host.methods[i]->mFlags, 0x00100000u);
    }
    EXPECT_EQ(host.methods[0]->function, Proc(&MenuBarHeight));
  });
}

TEST(StartupLayout, OldestHostGetsTheLegacyClassInPlace) {
  InChild([] {
    FakeHost host{std::nullopt, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ASSERT_EQ(host.classes.size(), 1u);
    const void* cls = &windowsClass;
    EXPECT_EQ(WordAt(cls, 0), 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(WordAt(cls, 4)), "window");
    EXPECT_EQ(WordAt(cls, 40), table_facts::WindowRows());
    for (size_t offset = 8; offset < 116; offset += 4) {
      if (offset != 36 && offset != 40) {
        EXPECT_EQ(WordAt(cls, offset), 0u) << "offset " << offset;
      }
    }
    const char* rows = reinterpret_cast<const char*>(WordAt(cls, 36));
    ASSERT_NE(rows, nullptr);
    EXPECT_NE(rows, reinterpret_cast<const char*>(windowsMethods));
    for (int i = 0; i < kWindowsMethodCount; ++i) {
      EXPECT_EQ(memcmp(rows + 16 * i, &windowsMethods[i], 16), 0) << "legacy row " << i;
    }
    EXPECT_EQ(WordAt(rows + 16, 0), Addr(Proc(&IsToolboxVisible1)));
    EXPECT_EQ(WordAt(rows + 16, 4), Addr(Proc(&SetToolboxVisible1)));
    EXPECT_STREQ(reinterpret_cast<const char*>(WordAt(rows + 16, 8)),
                 "ToolbarVisibleQVR as Boolean");
    EXPECT_EQ(WordAt(rows + 16, 12), 0x4u);
  });
}

// The text of a newly allocated string, given back.
std::string Taken(char* text) {
  std::string copy = text != nullptr ? text : "(null)";
  free(text);
  return copy;
}

// Checks the two modules of the module route in either layout.
void ExpectModules(const FakeHost& host, uint32_t version) {
  ASSERT_EQ(host.modules.size(), 2u);
  for (const REALmoduleDefinition* module : host.modules) {
    EXPECT_EQ(WordAt(module, 0), version);
    for (size_t offset = 16; offset < 96; offset += 4) {
      EXPECT_EQ(WordAt(module, offset), 0u) << module->name << " offset " << offset;
    }
  }

  const REALmoduleDefinition* ext = host.modules[0];
  EXPECT_STREQ(ext->name, "windowWindowExtensionQVR");
  std::vector<HostMethod> methods = MethodsOf(ext);
  ASSERT_EQ(methods.size(), table_facts::ExtensionModuleMethods());
  struct Slot {
    int index;
    REALproc function;
    const char* declaration;
    uint32_t flags;
  };
  const Slot slots[] = {
      {0, Proc(&rbHIWindowGetBackingScaleFactor),
       "BackingScaleFactorQVR(extends ref as window) as double", 0x14},
      {1, Proc(&SetToolboxVisible1),
       "ToolbarVisibleQVR(extends ref as window, assigns value as Boolean)", 0x14},
      {2, Proc(&IsToolboxVisible1), "ToolbarVisibleQVR(extends ref as window) as Boolean", 0x14},
      {3, Proc(&SetToolboxVisible2),
       "ShowHideToolbarQVR(extends ref as window, animate as Boolean, value as Boolean)", 0x14},
      {5, Proc(&setkWindowDoesNotCycleAttribute),
       "WindowDoesNotCycleQVR(extends ref as window, assigns value as Boolean)", 0x00100010},
      {6, Proc(&getkWindowDoesNotCycleAttribute),
       "WindowDoesNotCycleQVR(extends ref as window) as Boolean", 0x00100010},
      {static_cast<int>(table_facts::ExtensionModuleIndexOf("CleanUpTransparentQVR")),
       Proc(&CleanUpWindowTrans),
       "CleanUpTransparentQVR(extends ref as window, refValue as integer)", 0x00100010},
  };
  for (const Slot& s : slots) {
    EXPECT_EQ(methods[s.index].function, s.function) << "slot " << s.index;
    EXPECT_EQ(methods[s.index].declaration, s.declaration) << "slot " << s.index;
    EXPECT_EQ(methods[s.index].flags, s.flags) << "slot " << s.index;
  }
  // Every row in order: its setter method, then its function's method, each
  // declared as the one-at-a-time rewriting of the row's declaration declares it.
  size_t next = 0;
  for (const REALmethodDefinition& row : WindowsMethodRows()) {
    if (row.setter != nullptr) {
      EXPECT_EQ(methods[next].function, row.setter) << row.declaration;
      EXPECT_EQ(methods[next++].declaration, Taken(SetterDeclaration(row.declaration, "window")));
    }
    EXPECT_EQ(methods[next].function, row.function) << row.declaration;
    EXPECT_EQ(methods[next++].declaration, Taken(AddClassParameter(row.declaration, "window")));
  }
  for (const HostMethod& m : methods) {
    EXPECT_EQ(m.setter, nullptr) << m.declaration;
    EXPECT_NE(m.declaration.find("(extends ref as window"), std::string::npos) << m.declaration;
  }

  const REALmoduleDefinition* globals = host.modules[1];
  EXPECT_STREQ(globals->name, "WindowGlobalsQVR");
  std::vector<HostMethod> globalRows = MethodsOf(globals);
  ASSERT_EQ(globalRows.size(), table_facts::GlobalModuleMethods());
  for (int i = 0; i < kGlobalMethodCount; ++i) {
    EXPECT_EQ(globalRows[i].function, globalMethods[i].function);
    EXPECT_EQ(globalRows[i].setter, nullptr);
    EXPECT_EQ(globalRows[i].declaration, globalMethods[i].declaration);
    EXPECT_EQ(globalRows[i].flags, 0x00100010u);
  }
}

TEST(StartupLayout, ModuleRouteRewritesBothTables) {
  InChild([] {
    FakeHost host{2013.04, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ExpectModules(host, 13);
    // Current-layout rows keep count and list (zero) and never share the table's strings.
    const char* rows = reinterpret_cast<const char*>(host.modules[0]->methods);
    for (size_t i = 0; i < table_facts::ExtensionModuleMethods(); ++i) {
      EXPECT_EQ(WordAt(rows + 24 * i, 16), 0u);
      EXPECT_EQ(WordAt(rows + 24 * i, 20), 0u);
    }
    EXPECT_EQ(windowsClass.version, 13);  // the module route leaves the class alone
    EXPECT_EQ(host.modules[1]->methods[0].declaration, globalMethods[0].declaration);
  });
}

TEST(StartupLayout, NotANumberHostGetsLegacyModules) {
  InChild([] {
    FakeHost host{kNaN, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    ExpectModules(host, 9);
    EXPECT_EQ(windowsClass.methods, windowsMethods);
  });
}

// ---- Start-up with one allocation failing ----------------------------------

// Exit status of a child whose failing call number was never reached.
constexpr int kNoSuchAllocation = 3;

struct SweepCase {
  const char* label;
  std::optional<double> version;
  bool classRoute;
  bool classArrays = false;  // windowsClass's other five arrays hold elements too
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.label; }

const SweepCase kSweepCases[] = {
    {"Modules", 2013.04, false},
    {"LegacyModules", kNaN, false},
    {"LegacyClass", std::nullopt, true},
    // A conversion that fails part way gives back the arrays it has made.
    {"LegacyClassEveryArray", std::nullopt, true, true},
};

// Every registered module holds only declared methods and a count that matches;
// a single failed allocation loses at most one method or one definition.
void ExpectOneLossAtMost(const FakeHost& host, bool classRoute) {
  if (classRoute) {
    EXPECT_EQ(host.methods.size(), table_facts::GlobalRows());
    if (host.classes.empty()) {
      EXPECT_EQ(windowsClass.version, 13);  // left unconverted
      EXPECT_EQ(windowsClass.methods, windowsMethods);
    }
    return;
  }
  int lost = 0;
  bool sawGlobals = false, sawExtension = false;
  for (const REALmoduleDefinition* module : host.modules) {
    std::vector<HostMethod> methods = MethodsOf(module);
    for (const HostMethod& m : methods) {
      EXPECT_TRUE(m.declared);
      EXPECT_NE(m.function, nullptr);
    }
    bool extension = std::string(module->name) == "windowWindowExtensionQVR";
    (extension ? sawExtension : sawGlobals) = true;
    lost += static_cast<int>(extension ? table_facts::ExtensionModuleMethods()
                                       : table_facts::GlobalModuleMethods()) -
            static_cast<int>(methods.size());
  }
  lost += !sawExtension + !sawGlobals;
  EXPECT_LE(lost, 1);
}

// The blocks start-up holds: allocated through the failing allocator and not given
// back through the deallocator, by address, with their sizes.
std::map<uint32_t, size_t> gHeld;

void* HoldingAlloc(size_t count, size_t size) {
  void* block = FailingAlloc(count, size);
  if (block != nullptr) gHeld[Addr(block)] = count * size;
  return block;
}

void HoldingFree(void* block) {
  if (block != nullptr && gHeld.erase(Addr(block)) == 0) ADD_FAILURE() << "gave back a stranger";
  free(block);
}

// The held blocks reached from the words of what has been reached, like a leak
// checker: pointers at the start of a held block, followed through held blocks.
struct Reach {
  std::set<uint32_t> reached;

  void from(const void* record, size_t size) {
    for (size_t offset = 0; offset + 4 <= size; offset += 4) {
      const uint32_t word = WordAt(record, offset);
      auto held = gHeld.find(word);
      if (held != gHeld.end() && reached.insert(word).second)
        from(reinterpret_cast<const void*>(word), held->second);
    }
  }
  void fromBlock(uint32_t block) {
    if (reached.insert(block).second) from(reinterpret_cast<const void*>(block), gHeld[block]);
  }
};

// Whether the held block at address with size bytes is the current-layout method
// array of the legacy module whose rows are legacy: its rows begin as those do.
bool IsCurrentArrayOf(uint32_t address, size_t size, const REALmoduleDefinition* legacy) {
  const size_t count = static_cast<size_t>(legacy->methodCount);
  if (count == 0 || size < count * sizeof(REALmethodDefinition)) return false;
  const char* rows = reinterpret_cast<const char*>(address);
  const char* legacyRows = reinterpret_cast<const char*>(legacy->methods);
  for (size_t i = 0; i < count; ++i) {
    if (memcmp(rows + i * sizeof(REALmethodDefinition), legacyRows + i * 16, 16) != 0) return false;
  }
  return true;
}

// What start-up took and did not give back is reachable from what it handed on:
// windowsClass and the registered modules. On the legacy module route two kinds of
// block stay by design: each registered module's current-layout method array,
// which its legacy layout replaced, and a module built in full but not
// registered, when its legacy record could not be had.
void ExpectEveryHeldBlockHandedOn(const FakeHost& host, bool legacyModules) {
  Reach reach;
  reach.from(&windowsClass, sizeof windowsClass);
  for (const REALmoduleDefinition* module : host.modules) reach.fromBlock(Addr(module));
  if (legacyModules) {
    for (const auto& [address, size] : gHeld) {
      if (reach.reached.count(address) != 0) continue;
      for (const REALmoduleDefinition* module : host.modules) {
        if (IsCurrentArrayOf(address, size, module)) reach.fromBlock(address);
      }
      const bool builtModule = size == sizeof(REALmoduleDefinition) &&
                               gHeld.count(WordAt(reinterpret_cast<void*>(address), 4)) != 0 &&
                               gHeld.count(WordAt(reinterpret_cast<void*>(address), 8)) != 0;
      if (builtModule) reach.fromBlock(address);
    }
  }
  for (const auto& [address, size] : gHeld) {
    EXPECT_EQ(reach.reached.count(address), 1u) << "a block of " << size << " bytes not given back";
  }
}

class AllocationSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AllocationSweepTest, EachFailureCostsOneMethodOrOneDefinition) {
  int failures = 0;
  for (int call = 1; call < 1000; ++call) {
    fflush(stdout);
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      gFailCall = call;
      gAllocCalls = 0;
      SourceArrays sources;
      if (GetParam().classArrays)
        sources.fill(&windowsClass, kClassArrays, std::size(kClassArrays));
      gHeld.clear();
      gStartupAlloc = &HoldingAlloc;
      gStartupFree = &HoldingFree;
      FakeHost host{GetParam().version, {}, {}, {}, {}, {}, {}};
      StartUp(host);
      ExpectOneLossAtMost(host, GetParam().classRoute);
      ExpectEveryHeldBlockHandedOn(host, std::isnan(GetParam().version.value_or(0.0)));
      fflush(stdout);
      testing_plugin::ChildExit(::testing::Test::HasFailure() ? 1
                                : gAllocCalls < call          ? kNoSuchAllocation
                                                              : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "allocation " << call << " status " << status;
    if (WEXITSTATUS(status) == kNoSuchAllocation) break;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "with allocation " << call << " failing";
    ++failures;
  }
  EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Startup, AllocationSweepTest, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct LossCase {
  const char* label;
  std::optional<double> version;
  int failCall;
  Events registrations;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.label; }

const LossCase kLossCases[] = {
    // Allocation order: module definition, method array, name, then the
    // extension module's declarations, one each.
    {"ExtensionModuleDefinition", 2013.04, 1, {GlobalsModuleCall(13)}},
    {"ExtensionMethodArray", 2013.04, 2, {GlobalsModuleCall(13)}},
    {"OneDeclaration",
     2013.04,
     4,
     {ExtensionModuleCall(13, table_facts::ExtensionModuleMethods() - 1), GlobalsModuleCall(13)}},
    {"GlobalsModuleDefinition",
     2013.04,
     3 + static_cast<int>(table_facts::ExtensionModuleMethods()) + 1,
     {ExtensionModuleCall(13, table_facts::ExtensionModuleMethods())}},
    {"LegacyClassRecord", std::nullopt, 1, MethodCalls(0)},
    {"LegacyClassMethodArray", std::nullopt, 2, MethodCalls(0)},
};

class AllocationLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(AllocationLossTest, RegistersNothingForTheDefinition) {
  InChild([] {
    gFailCall = GetParam().failCall;
    gAllocCalls = 0;
    gStartupAlloc = &FailingAlloc;
    FakeHost host{GetParam().version, {}, {}, {}, {}, {}, {}};
    StartUp(host);
    Events calls;
    for (const std::string& e : host.events) {
      if (e.rfind("call Plugin", 0) == 0) calls.push_back(e);
    }
    EXPECT_EQ(calls, GetParam().registrations);
    if (GetParam().failCall == 4) {
      EXPECT_EQ(host.modules[0]->methods[0].function, Proc(&SetToolboxVisible1));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Startup, AllocationLossTest, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
