// The host simulator: it loads the built plugin as a host does, answers and
// records the entry points, decodes what was registered in the current and the
// legacy layouts, and reports it through hostsim inspect.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/inspect.h"
#include "platform/control.h"
#include "table_facts.h"

namespace {

using namespace table_facts;
using hostsim::Host;
using hostsim::HostEvent;
using hostsim::HostOptions;
using hostsim::RegisteredDefinition;
using hostsim::RegisteredMethod;

// A real 32-bit shared library that opens but exports no REALPluginMain. The tests that use it
// therefore get past opening the file and fail at the search for the entry point, which a path
// that does not exist would never reach.
constexpr const char* kLibraryWithoutMain = "/lib/i386-linux-gnu/libm.so.6";

// The version number matters for Version::Number, which is set through NumberHost. The None and
// NaN callers leave it at 0.0.
HostOptions VersionOptions(HostOptions::Version kind, double version = 0.0) {
  HostOptions options;
  options.versionKind = kind;
  options.version = version;
  return options;
}

HostOptions NumberHost(double version) {
  return VersionOptions(HostOptions::Version::Number, version);
}

// Uses EXPECT, since a gtest ASSERT needs a function that returns void. After a failed load the
// caller still gets a host, never a null pointer, and runs on with whatever that host holds. The
// host is owned by the caller, so the end of the caller's scope also ends the host.
std::unique_ptr<Host> LoadPlugin(const HostOptions& options) {
  auto host = std::make_unique<Host>(options);
  std::string error;
  EXPECT_TRUE(host->load(PLUGIN_PATH, &error)) << error;
  return host;
}

// Each comparison adds 0 or 1, so the sum is the number of rows that carry a setter pointer.
int SetterCount(const std::vector<RegisteredMethod>& methods) {
  int count = 0;
  for (const RegisteredMethod& method : methods) count += method.setter != nullptr;
  return count;
}

// ---- What the host receives, per host version -------------------------------

struct DefinitionExpectation {
  // The expected name, version and sizes of one definition. The first row is checked by
  // declaration and flags, and one later row by declaration, so a wrong count and a wrong row
  // stride show up as different failures.
  std::string name;
  int32_t version;
  size_t methods;
  int setters;
  std::string firstDeclaration;
  uint32_t firstFlags;
  // A row far in (the last one where the declarations are the table's), which rows
  // added at the end of the table do not move.
  size_t pinnedIndex;
  std::string pinnedDeclaration;
};

// One host version and all that should be registered under it. The legacy flag holds for every
// class and module of the case, and methodsOneByOne is 0 on the module route, where the globals
// arrive as a module instead.
struct VersionCase {
  const char* label;
  HostOptions options;
  std::string route;
  int32_t recordVersion;
  bool legacy;
  std::vector<DefinitionExpectation> classes;
  std::vector<DefinitionExpectation> modules;
  size_t methodsOneByOne;
};

// The counts come from the table helpers, so a row added to the window table changes the
// expectation with it. A class extension keeps a property as one row, which is why the expected
// setters equal the number of properties. The pinned row is the last one, WindowRows() - 1.
DefinitionExpectation WindowClass(int32_t version) {
  return {"window",
          version,
          WindowRows(),
          static_cast<int>(WindowProperties()),
          "BackingScaleFactorQVR as double",
          0x4,
          WindowRows() - 1,
          LastWindowRow().declaration};
}
// Built before kVersionCases, which copies both. Initialization within one source file runs from
// top to bottom, so moving these below the array would copy strings that are not yet constructed.
const DefinitionExpectation kWindowClass10 = WindowClass(10);
const DefinitionExpectation kWindowClass9 = WindowClass(9);
// As a module, the window entries become extension methods: a property's setter is a method of its
// own with an "assigns" parameter, so no row has a setter pointer and the expected count is 0. The
// flag word gains 0x10 on this route, so the table's 0x4 is expected as 0x14. Positions differ
// from those in the window table, hence the lookup by name for the pinned row.
DefinitionExpectation ExtensionModule(int32_t version) {
  return {"windowWindowExtensionQVR",
          version,
          ExtensionModuleMethods(),
          0,
          "BackingScaleFactorQVR(extends ref as window) as double",
          0x14,
          ExtensionModuleIndexOf("CleanUpTransparentQVR"),
          "CleanUpTransparentQVR(extends ref as window, refValue as integer)"};
}
// The globals follow the same flag rule: the table's 0x00100000 plus 0x10 gives 0x00100010. The
// pinned row is again found by name rather than taken as the last one.
DefinitionExpectation GlobalsModule(int32_t version) {
  return {"WindowGlobalsQVR",
          version,
          GlobalModuleMethods(),
          0,
          "MenuBarHeightQVR as integer",
          0x00100010,
          GlobalIndexOf("CollapseAllWindowsQVR"),
          "CollapseAllWindowsQVR(collapse as Boolean)"};
}

// The cases cover both routes in both layouts. 2013.04 leads to modules with record version 13,
// and 2012.5 to a class extension with 10. A host without a version gets the class extension in
// the legacy layout with 9. NaN mixes the two: it takes the module route, yet with record version
// 9 and legacy records.
const VersionCase kVersionCases[] = {
    {"host_2013_04",
     NumberHost(2013.04),
     "module",
     13,
     false,
     {},
     {ExtensionModule(13), GlobalsModule(13)},
     0},
    {"host_2012_5",
     NumberHost(2012.5),
     "class-extension",
     10,
     false,
     {kWindowClass10},
     {},
     GlobalRows()},
    {"no_version",
     VersionOptions(HostOptions::Version::None),
     "class-extension",
     9,
     true,
     {kWindowClass9},
     {},
     GlobalRows()},
    {"nan_version",
     VersionOptions(HostOptions::Version::NaN),
     "module",
     9,
     true,
     {},
     {ExtensionModule(9), GlobalsModule(9)},
     0},
};

// The ASSERTs here leave this function but not the test that called it, so a wrong class list does
// not keep the modules from being checked as well.
void ExpectDefinitions(const std::vector<RegisteredDefinition>& got,
                       const std::vector<DefinitionExpectation>& want, bool legacy) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // Adds the definition's name to each failure inside the loop, where the line number alone
    // would not tell which definition failed.
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].version, want[i].version);
    EXPECT_EQ(got[i].legacyLayout, legacy);
    EXPECT_NE(got[i].record, nullptr);
    // Stops on a wrong count, because front() below is undefined on an empty list and the later
    // comparisons would only repeat the same failure for shifted rows.
    ASSERT_EQ(got[i].methods.size(), want[i].methods);
    EXPECT_EQ(SetterCount(got[i].methods), want[i].setters);
    EXPECT_EQ(got[i].methods.front().declaration, want[i].firstDeclaration);
    EXPECT_EQ(got[i].methods.front().flags, want[i].firstFlags);
    // A row far in shows that every row was read at the layout's own stride.
    ASSERT_LT(want[i].pinnedIndex, got[i].methods.size());
    EXPECT_EQ(got[i].methods[want[i].pinnedIndex].declaration, want[i].pinnedDeclaration);
    for (const RegisteredMethod& method : got[i].methods) {
      EXPECT_NE(method.function, nullptr) << method.declaration;
    }
  }
}

// gtest finds this overload by argument type and prints the label. Without it, a failing case
// would be shown as a dump of the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.label; }

class HostVersionTest : public testing::TestWithParam<VersionCase> {};

// Loads the plugin under one host version and compares the whole decoded registration: the route,
// the announced record version, both lists of definitions and the globals registered singly.
TEST_P(HostVersionTest, DecodesWhatThePluginRegisters) {
  const VersionCase& c = GetParam();
  auto host = LoadPlugin(c.options);
  const hostsim::Registration& r = host->registration();
  EXPECT_EQ(r.route, c.route);
  EXPECT_EQ(r.recordVersion, c.recordVersion);
  ExpectDefinitions(r.classes, c.classes, c.legacy);
  ExpectDefinitions(r.modules, c.modules, c.legacy);
  EXPECT_EQ(r.methods.size(), c.methodsOneByOne);
  EXPECT_EQ(r.methodRecords.size(), c.methodsOneByOne);
  // The guard keeps methods[0] and back() away from an empty list, which is what the module route
  // leaves. Where the globals do come singly, their flags stay 0x00100000, without the 0x10 that
  // the module route adds.
  if (c.methodsOneByOne != 0) {
    EXPECT_EQ(r.methods[0].declaration, "MenuBarHeightQVR as integer");
    EXPECT_EQ(r.methods.back().declaration, globalMethods[kGlobalMethodCount - 1].declaration);
    EXPECT_EQ(r.methods.back().flags, 0x00100000u);
  }
}

// gtest builds the test name from the label, so labels must be unique and hold just letters,
// digits and underscores: host_2013_04 rather than 2013.04.
INSTANTIATE_TEST_SUITE_P(Versions, HostVersionTest, testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A property row decoded from a legacy 16-byte row keeps its getter and setter.
TEST(HostDecode, LegacyClassKeepsGetterAndSetterOfEachRow) {
  auto host = LoadPlugin(VersionOptions(HostOptions::Version::None));
  ASSERT_EQ(host->registration().classes.size(), 1u);
  const RegisteredDefinition& window = host->registration().classes[0];
  // Rows 1 and 2 are read below: row 1 is a property with getter and setter, row 2 one without a
  // setter. A decoder that took the pointer from a neighbouring field or row would fail on one of
  // the two.
  ASSERT_GE(window.methods.size(), 3u);
  const RegisteredMethod& toolbar = window.methods[1];
  EXPECT_EQ(toolbar.declaration, "ToolbarVisibleQVR as Boolean");
  EXPECT_EQ(toolbar.flags, 0x4u);
  EXPECT_NE(toolbar.setter, nullptr);
  // Two different pointers show that getter and setter were read from separate fields, not one
  // field twice.
  EXPECT_NE(toolbar.setter, toolbar.function);
  EXPECT_EQ(window.methods[2].setter, nullptr);
  // Looks at the same row through the plugin's own legacy record, so the decoded setter is
  // compared with the pointer the plugin stored and not just with another result of the decoder.
  const auto* legacy = static_cast<const REALclassDefinitionLegacy*>(window.record);
  EXPECT_EQ(reinterpret_cast<void*>(legacy->methods[1].setter), toolbar.setter);
}

// ---- Events, withholding, answering null at first ------------------------------

std::vector<std::string> EventTexts(const Host& host) {
  std::vector<std::string> texts;
  for (const HostEvent& e : host.events()) {
    texts.push_back(e.type == HostEvent::Type::Resolve
                        ? "resolve " + e.name + (e.found ? " -> found" : " -> null")
                        : "call " + e.name + " " + e.detail);
  }
  return texts;
}

// The order matters: the plugin asks for the host version, announces its record version, and then
// registers. PluginRegisterModule is looked up once but called twice, because an entry point that
// was found is not asked for again.
TEST(HostEvents, RecordsEveryQuestionAndCallInOrder) {
  auto host = LoadPlugin(NumberHost(2013.04));
  EXPECT_EQ(EventTexts(*host), (std::vector<std::string>{
                                   "resolve REALGetRBVersion -> found",
                                   "call REALGetRBVersion 2013.04",
                                   "resolve RegisterPluginVersion -> found",
                                   "call RegisterPluginVersion 13",
                                   "resolve PluginRegisterModule -> found",
                                   "call PluginRegisterModule windowWindowExtensionQVR " +
                                       std::to_string(ExtensionModuleMethods()) + " methods",
                                   "call PluginRegisterModule WindowGlobalsQVR " +
                                       std::to_string(GlobalModuleMethods()) + " methods",
                               }));
  // callsMade leaves out the lookups, so the seven events come down to four names.
  EXPECT_EQ(host->callsMade(),
            (std::vector<std::string>{"REALGetRBVersion", "RegisterPluginVersion",
                                      "PluginRegisterModule", "PluginRegisterModule"}));
  host->clearEvents();
  EXPECT_TRUE(host->events().empty());
}

// With NaN the version function exists and is called, so its answer is event 1, after the lookup.
// With no version the lookup itself is answered null, nothing can be called, and the first call in
// the log is RegisterPluginVersion.
TEST(HostEvents, NanAndAbsentVersions) {
  auto nan = LoadPlugin(VersionOptions(HostOptions::Version::NaN));
  EXPECT_EQ(EventTexts(*nan)[1], "call REALGetRBVersion nan");
  auto none = LoadPlugin(VersionOptions(HostOptions::Version::None));
  EXPECT_EQ(EventTexts(*none)[0], "resolve REALGetRBVersion -> null");
  EXPECT_EQ(none->callsMade().front(), "RegisterPluginVersion");
}

// A host that refuses some entry points, and what still gets through. Here classes is the number
// of class extensions received, and a recordVersion of -1 means that none was announced.
struct WithholdCase {
  const char* label;
  HostOptions options;
  std::string route;
  int32_t recordVersion;
  std::vector<std::string> modules;
  size_t classes;
  size_t methodsOneByOne;
  std::string askedName;
  std::vector<bool> answers;  // whether each question of askedName was answered
};

// Takes the options by value and returns the changed copy, so it can be wrapped around NumberHost
// or VersionOptions inside a table row.
HostOptions Withholding(HostOptions options, const std::string& name) {
  options.withheld.insert(name);
  return options;
}

// The first lookups of the name, as many as times says, are answered null and later ones normally.
HostOptions NullFirst(HostOptions options, const std::string& name, int times) {
  options.nullForFirst[name] = times;
  return options;
}

// A lookup answered null is repeated at the next registration, while one that was found is kept.
// With PluginRegisterMethod null twice, the answers are false, false, true: the first two rows are
// lost, the third finds the function, and GlobalRows() - 2 rows arrive. With it withheld for good,
// every row asks once. The route still reads class-extension when just one half of it, the class
// or the single methods, came through.
const WithholdCase kWithholdCases[] = {
    {"no_module_registration",
     Withholding(NumberHost(2013.04), "PluginRegisterModule"),
     "none",
     13,
     {},
     0,
     0,
     "PluginRegisterModule",
     {false, false}},
    {"module_registration_null_at_first",
     NullFirst(NumberHost(2013.04), "PluginRegisterModule", 1),
     "module",
     13,
     {"WindowGlobalsQVR"},
     0,
     0,
     "PluginRegisterModule",
     {false, true}},
    {"no_class_extension",
     Withholding(NumberHost(2012.5), "PluginRegisterClassExtension"),
     "class-extension",
     10,
     {},
     0,
     GlobalRows(),
     "PluginRegisterClassExtension",
     {false}},
    {"no_method_registration",
     Withholding(NumberHost(2012.5), "PluginRegisterMethod"),
     "class-extension",
     10,
     {},
     1,
     0,
     "PluginRegisterMethod",
     std::vector<bool>(GlobalRows(), false)},
    {"method_registration_null_twice",
     NullFirst(NumberHost(2012.5), "PluginRegisterMethod", 2),
     "class-extension",
     10,
     {},
     1,
     GlobalRows() - 2,  // the two rows whose registration failed
     "PluginRegisterMethod",
     {false, false, true}},
    {"version_withheld",
     Withholding(NumberHost(2013.04), "REALGetRBVersion"),
     "class-extension",
     9,
     {},
     1,
     GlobalRows(),
     "REALGetRBVersion",
     {false}},
    // Nothing announced: the host reads the legacy layout, as a version-less host does.
    {"record_version_withheld",
     Withholding(VersionOptions(HostOptions::Version::None), "RegisterPluginVersion"),
     "class-extension",
     -1,
     {},
     1,
     GlobalRows(),
     "RegisterPluginVersion",
     {false}},
};

void PrintTo(const WithholdCase& c, std::ostream* os) { *os << c.label; }

class HostWithholdTest : public testing::TestWithParam<WithholdCase> {};

TEST_P(HostWithholdTest, AnswersAsConfigured) {
  const WithholdCase& c = GetParam();
  auto host = LoadPlugin(c.options);
  const hostsim::Registration& r = host->registration();
  EXPECT_EQ(r.route, c.route);
  EXPECT_EQ(r.recordVersion, c.recordVersion);
  std::vector<std::string> modules;
  for (const RegisteredDefinition& m : r.modules) modules.push_back(m.name);
  EXPECT_EQ(modules, c.modules);
  EXPECT_EQ(r.classes.size(), c.classes);
  // A class that arrives must arrive whole, whichever other entry point was refused.
  for (const RegisteredDefinition& cls : r.classes) EXPECT_EQ(cls.methods.size(), WindowRows());
  EXPECT_EQ(r.methods.size(), c.methodsOneByOne);
  // Collects the answers to the one name under test in the order they were given. Comparing the
  // full list also catches a question too many, for instance if the plugin asked again for a
  // function it already had.
  std::vector<bool> answers;
  for (const HostEvent& e : host->events()) {
    if (e.type == HostEvent::Type::Resolve && e.name == c.askedName) answers.push_back(e.found);
  }
  EXPECT_EQ(answers, c.answers);
}

INSTANTIATE_TEST_SUITE_P(Withholding, HostWithholdTest, testing::ValuesIn(kWithholdCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Loading ------------------------------------------------------------------

TEST(HostLoad, EachHostGetsFreshPluginStaticsFromACopyInNoFolder) {
  // Declared outside the block so that the first path is still known once its host is gone, for
  // the comparison with the second.
  std::string copy;
  {
    // The version-less host converts the class record in place to the legacy layout.
    auto first = LoadPlugin(VersionOptions(HostOptions::Version::None));
    copy = first->loadedPath();
    EXPECT_NE(copy, PLUGIN_PATH);
    // readlink writes no terminating zero. The zero-filled buffer and the limit of one byte less
    // than its size keep the result a valid C string.
    char target[256] = {};
    ASSERT_GT(readlink(copy.c_str(), target, sizeof target - 1), 0) << copy;
    // On Linux, the link of an in-memory file created with memfd_create reads "/memfd:" and a
    // name, so this prefix shows that the loaded copy has no place in a directory.
    EXPECT_EQ(std::string(target).rfind("/memfd:", 0), 0u) << copy << " is " << target;
    EXPECT_EQ(Host::current(), first.get());
  }
  // The current host goes with the object: it is the first host inside the block and null after
  // it.
  EXPECT_EQ(Host::current(), nullptr);
  auto second = LoadPlugin(NumberHost(2012.5));
  EXPECT_NE(second->loadedPath(), copy);
  ASSERT_EQ(second->registration().classes.size(), 1u);
  const RegisteredDefinition& window = second->registration().classes[0];
  EXPECT_EQ(window.version, 10);
  ASSERT_EQ(window.methods.size(), WindowRows());
  // The last row is the farthest from the start, so it comes out wrong if the record still had the
  // shorter legacy rows left by the first load.
  EXPECT_EQ(window.methods.back().declaration, LastWindowRow().declaration);
}

// The first case fails when the file is opened, the second when the entry point is looked for. In
// both the plugin's main never runs, so the event log must stay empty. The message has to be a
// single line that names the cause.
TEST(HostLoad, MissingFileAndLibraryWithoutEntryFailWithOneLine) {
  const struct {
    const char* path;
    const char* mentions;
  } cases[] = {
      {"/nonexistent/WindowPlugin.so", "/nonexistent/WindowPlugin.so"},
      {kLibraryWithoutMain, "no REALPluginMain"},
  };
  for (const auto& c : cases) {
    Host host;
    std::string error;
    EXPECT_FALSE(host.load(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(host.events().empty());
  }
}

// ---- Entry points other than registration ----------------------------------------

typedef unsigned char (*GetPropValueFn)(REALobject, const char*, int32_t*);
// Shared by RuntimeRaiseException and REALUnlockObject, which both take one object and return
// nothing.
typedef void (*ObjectFn)(REALobject);
typedef double (*VersionFn)();

// Looks an entry point up by name, as a plugin would, and gives null if the host does not answer
// it. The cast is unchecked: Fn must match the real signature, or the call through it is
// undefined.
template <typename Fn>
Fn Entry(Host& host, const char* name) {
  return reinterpret_cast<Fn>(host.resolve(name));
}

// Calls the entry point directly on a host that has loaded no plugin, once for each kind of object
// it may be given.
TEST(HostEntryPoints, HandlePropertyOfWindows) {
  Host host;
  auto get = Entry<GetPropValueFn>(host, "REALGetPropValueInt");
  ASSERT_NE(get, nullptr);
  hostsim::HostWindow* window = host.makeWindow("main", 0x1234);
  hostsim::HostWindow* failing = host.makeWindow("failing", 0x5678);
  failing->handleReadFails = true;
  hostsim::HostFolderItem* item = host.makeFolderItem("/tmp");
  const struct {
    REALobject object;
    const char* property;
    unsigned char answer;
    int32_t value;
  } cases[] = {
      {AsHandle(window), "Handle", 1, 0x1234},
      {AsHandle(failing), "Handle", 0, 0x5678},  // answers false, value written all the same
      {AsHandle(window), "Title", 0, -1},
      {AsHandle(item), "Handle", 0, -1},
      {nullptr, "Handle", 0, -1},
      {reinterpret_cast<REALobject>(&host), "Handle", 0, -1},  // not a live host object
  };
  // The value starts at -1, so a -1 afterwards means that the call wrote nothing. This tells the
  // failing window, which answers 0 but still writes 0x5678, from the refused objects and
  // properties, which leave the value alone.
  for (const auto& c : cases) {
    int32_t value = -1;
    EXPECT_EQ(get(c.object, c.property, &value), c.answer) << c.property;
    EXPECT_EQ(value, c.value);
  }
  // Refused calls are recorded too: six cases, six calls, with the lookup not counted. The last
  // case passes the host's own address, which the log describes as not a window.
  EXPECT_EQ(host.callsMade().size(), std::size(cases));
  EXPECT_EQ(host.events().back().detail, "(not a window) Handle");
}

TEST(HostEntryPoints, RaisedExceptionsHoldAReferenceUntilReleased) {
  Host host;
  auto raise = Entry<ObjectFn>(host, "RuntimeRaiseException");
  auto unlock = Entry<ObjectFn>(host, "REALUnlockObject");
  ASSERT_NE(raise, nullptr);
  ASSERT_NE(unlock, nullptr);
  std::vector<std::string> heard;
  // A lambda without captures converts to a plain function pointer, so the vector travels as the
  // context pointer. It has to outlive the raise below.
  host.setRaiseListener(
      [](const hostsim::HostException& e, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(e.name + ": " + e.reason);
      },
      &heard);
  auto* exception = host.objects().make<hostsim::HostException>();
  exception->name = "NSRangeException";
  exception->reason = "index 3 beyond bounds";
  raise(AsHandle(exception));
  // A new exception starts with one reference and raising it adds the host's own, which makes two.
  // The unlock that follows takes it back to one, and the host's list keeps the object alive until
  // releaseRaisedExceptions drops the last.
  EXPECT_EQ(exception->references, 2);
  unlock(AsHandle(exception));  // the sender's reference
  ASSERT_EQ(host.raisedExceptions().size(), 1u);
  EXPECT_EQ(host.raisedExceptions()[0], exception);
  EXPECT_EQ(heard, std::vector<std::string>{"NSRangeException: index 3 beyond bounds"});
  host.releaseRaisedExceptions();
  EXPECT_EQ(host.objects().liveCount(hostsim::HostObject::Kind::Exception), 0u);
  EXPECT_EQ(host.objects().overReleases(), 0u);
  // The object is already gone, so its handle no longer counts as live. The host records one
  // over-release.
  unlock(AsHandle(exception));  // once too often
  EXPECT_EQ(host.objects().overReleases(), 1u);
  // A window is not an exception: nothing is raised.
  raise(AsHandle(host.makeWindow("w", 0)));
  // Holds for two reasons: the earlier exception left the list when it was released, and the
  // window was refused.
  EXPECT_TRUE(host.raisedExceptions().empty());
}

TEST(HostEntryPoints, VersionAnswers) {
  Host nan(VersionOptions(HostOptions::Version::NaN));
  auto version = Entry<VersionFn>(nan, "REALGetRBVersion");
  ASSERT_NE(version, nullptr);
  // NaN is unequal to everything, itself included, so EXPECT_EQ could not check this answer.
  EXPECT_TRUE(std::isnan(version()));
  Host none(VersionOptions(HostOptions::Version::None));
  EXPECT_EQ(none.resolve("REALGetRBVersion"), nullptr);
  EXPECT_EQ(none.resolve("NoSuchEntryPoint"), nullptr);
  // Unanswered lookups are kept too, in order: the version that this host lacks as well as a name
  // that it does not know.
  EXPECT_EQ(none.resolverQuestions(),
            (std::vector<std::string>{"REALGetRBVersion", "NoSuchEntryPoint"}));
}

// ---- The companion plugin part --------------------------------------------------

TEST(HostCompanion, AnswersAsConfiguredAndLeavesWithItsHost) {
  // The class exists apart from any host, so the same class and selectors serve all three blocks.
  // What changes is whether a host has added the companion's methods to it.
  NSClassRef cls = NSException_class();
  SELRef make = PlatformSelector("NewNSExceptionQVR:");
  SELRef instances = PlatformSelector("GetInstancesDictionaryQVR");
  {
    auto host = LoadPlugin(NumberHost(2013.04));
    // Must hold before the calls below, since sending a selector that the class does not implement
    // fails at run time instead of returning null.
    ASSERT_TRUE(NSObject_respondsToSelector(PlatformAsObject(cls), make));
    ASSERT_TRUE(NSObject_respondsToSelector(PlatformAsObject(cls),
                                            PlatformSelector("PrepareNSExceptionQVR")));
    EXPECT_NE(NSException_GetInstancesDictionaryQVR(), nullptr);
    NSExceptionRef ns = platform_control::makeException(
        {platform_control::RaiseKind::Subclass, "NSRangeException", "out of range", std::nullopt});
    void* made = NSException_NewNSExceptionQVR(ns);
    // The returned pointer is looked up among the host's live objects rather than used directly. A
    // pointer that the host did not make gives null and stops the test. The static_cast does not
    // check the type, so the kind is compared next.
    auto* exception = static_cast<hostsim::HostException*>(host->objects().find(made));
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->kind, hostsim::HostObject::Kind::Exception);
    EXPECT_EQ(exception->name, "NSRangeException");
    EXPECT_EQ(exception->reason, "out of range");
    // The new object comes with a single reference, which belongs to the caller. Raising it would
    // add the host's own.
    EXPECT_EQ(exception->references, 1);
  }
  // The methods are gone once the host is destroyed, so a later host starts from a class without
  // them.
  EXPECT_FALSE(NSObject_respondsToSelector(PlatformAsObject(cls), make));
  {
    HostOptions options = NumberHost(2013.04);
    // Nil keeps the methods in place but makes them answer null, and no host object is created.
    // Off, further down, leaves the methods out altogether, so a caller has to tell the two apart
    // by asking for the selector.
    options.companion = HostOptions::Companion::Nil;
    auto host = LoadPlugin(options);
    ASSERT_TRUE(NSObject_respondsToSelector(PlatformAsObject(cls), make));
    EXPECT_EQ(NSException_GetInstancesDictionaryQVR(), nullptr);
    EXPECT_EQ(NSException_NewNSExceptionQVR(platform_control::makeException({})), nullptr);
    EXPECT_EQ(host->objects().liveCount(), 0u);
  }
  {
    HostOptions options = NumberHost(2013.04);
    options.companion = HostOptions::Companion::Off;
    auto host = LoadPlugin(options);
    EXPECT_FALSE(NSObject_respondsToSelector(PlatformAsObject(cls), make));
    EXPECT_FALSE(NSObject_respondsToSelector(PlatformAsObject(cls), instances));
  }
  // Comes last, when none of the exceptions made above is in use any more.
  platform_control::drainAutoreleasePool();
}

// ---- JSON text -------------------------------------------------------------------

// Strings as a plugin may hand them over, UTF-8 or not: escapes for what JSON
// cannot hold raw, U+FFFD for every byte that is not part of a UTF-8 sequence.
TEST(HostReport, JsonTextOfStrings) {
  const std::string kReplacement = "\xef\xbf\xbd";
  // The number of replacements depends on how far a sequence is valid. "\xe2\x82" is a correct
  // start that breaks off and becomes one U+FFFD, while in "\xed\xa0\x80" the second byte already
  // rules out a character, so each of the three bytes is replaced separately.
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nnext\ttab", "\"line\\nnext\\ttab\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       "\"Gr\xc3\xbc\xc3\x9f"
       "e\""},  // UTF-8 passes through
      {"Latin-1 caf\xe9 as Boolean", "\"Latin-1 caf" + kReplacement + " as Boolean\""},
      {"\xff\xfe", "\"" + kReplacement + kReplacement + "\""},
      {"cut \xe2\x82", "\"cut " + kReplacement + "\""},         // a sequence cut short
      {"\xc0\xaf", "\"" + kReplacement + kReplacement + "\""},  // an overlong '/'
      {"\xed\xa0\x80!", "\"" + kReplacement + kReplacement + kReplacement + "!\""},  // a surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostsim::JsonText(c.text), c.json) << testing::PrintToString(c.text);
  }
}

// A declaration the host cannot read as UTF-8 still gives one well-formed report,
// in the same key order as any other.
TEST(HostReport, JsonOfADeclarationThatIsNotUtf8) {
  hostsim::Registration registration;
  registration.route = "class-extension";
  registration.recordVersion = 10;
  static int setter;  // only its address is used
  RegisteredDefinition window;
  window.name =
      "win\x80"
      "dow";
  window.version = 10;
  window.methods.push_back(RegisteredMethod{"Caf\xe9QVR as Boolean", 0x4, nullptr, &setter});
  registration.classes.push_back(window);
  registration.methods.push_back(RegisteredMethod{"OkQVR as Integer", 0x100000, nullptr, nullptr});
  EXPECT_EQ(hostsim::RegistrationJson(registration),
            "{\"route\":\"class-extension\",\"recordVersion\":10,\"classes\":[{\"name\":"
            "\"win\xef\xbf\xbd"
            "dow\",\"version\":10,\"legacyLayout\":false,\"methods\":["
            "{\"declaration\":\"Caf\xef\xbf\xbdQVR as Boolean\",\"flags\":4,"
            "\"hasSetter\":true}]}],\"modules\":[],\"methods\":[{\"declaration\":"
            "\"OkQVR as Integer\",\"flags\":1048576,\"hasSetter\":false}]}");
}

// ---- hostsim inspect ---------------------------------------------------------------

// A small JSON reader, enough to check what hostsim prints.
struct Json {
  // A fresh value is Null, so the type also tells whether anything was read into it.
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> items;
  std::map<std::string, Json> members;

  // A missing key yields a shared Null value instead of an exception, so lookups can be chained
  // and the check at the end fails cleanly. A missing key and one that holds null therefore look
  // the same here.
  const Json& operator[](const std::string& key) const {
    static const Json missing;
    auto it = members.find(key);
    return it == members.end() ? missing : it->second;
  }
  // Unlike the lookup by key, at() throws std::out_of_range for an index past the end.
  const Json& operator[](size_t index) const { return items.at(index); }
};

// A recursive-descent reader: value looks at the next character and hands over to the method for
// that kind, and arrays and objects call value again for their contents. All of them share pos_,
// which moves forward as text is accepted. The first failure is passed up as false, with the
// output possibly half filled.
class JsonReader {
 public:
  explicit JsonReader(const std::string& text) : text_(text) {}

  // The text must be exactly one value. Blank space may follow it, but "{} x" is refused because
  // pos_ stops before the end.
  bool read(Json* out) {
    if (!value(out)) return false;
    skip();
    return pos_ == text_.size();
  }

 private:
  void skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Moves pos_ only on a match, so value can try true, false and null one after another from the
  // same place. Near the end of the text compare sees fewer characters and simply reports a
  // difference.
  bool literal(const char* word) {
    size_t n = std::strlen(word);
    if (text_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }
  bool value(Json* out) {
    skip();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    if (c == '{') return object(out);
    if (c == '[') return array(out);
    // The comma expression sets the type first and then returns whether the string could be read.
    if (c == '"') return out->type = Json::Type::String, string(&out->string);
    if (literal("true")) return out->type = Json::Type::Bool, out->boolean = true, true;
    if (literal("false")) return out->type = Json::Type::Bool, true;
    if (literal("null")) return out->type = Json::Type::Null, true;
    // stod starts at the front of the substring and reports in used how many characters it took:
    // for "13," that is 2, and pos_ then stands on the comma. It throws when no number is there,
    // which is how an unexpected character ends up as false.
    size_t used = 0;
    try {
      out->number = std::stod(text_.substr(pos_), &used);
    } catch (...) {
      return false;
    }
    pos_ += used;
    out->type = Json::Type::Number;
    return true;
  }
  // Called with pos_ on the opening quote and returns with pos_ just past the closing one.
  bool string(std::string* out) {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      // JSON does not allow raw control characters inside a string, so one that hostsim failed to
      // escape makes the whole report unreadable here.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      char e = text_[pos_++];
      const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
      if (size_t k = simple.find(e); k != std::string::npos) {
        *out += meaning[k];
      } else if (e == 'u' && pos_ + 4 <= text_.size()) {
        *out += static_cast<char>(std::stoi(text_.substr(pos_, 4), nullptr, 16));
        pos_ += 4;
      } else {
        return false;
      }
    }
    // The loop also ends when the text runs out, which is a string without its closing quote.
    if (pos_ >= text_.size()) return false;
    ++pos_;
    return true;
  }
  template <typename Element>
  bool list(char close, Element element) {
    // Steps over the opening bracket. The empty list is dealt with before the loop, so inside it
    // an element must follow: "[]" is accepted, but in "[1,]" the bracket after the comma is no
    // value and the read fails.
    ++pos_;
    skip();
    if (pos_ < text_.size() && text_[pos_] == close) return ++pos_, true;
    while (true) {
      if (!element()) return false;
      skip();
      if (pos_ >= text_.size()) return false;
      char c = text_[pos_++];
      if (c == close) return true;
      if (c != ',') return false;
    }
  }
  // Appends an empty item first and then reads into it, so nested arrays are filled in place and
  // not copied.
  bool array(Json* out) {
    out->type = Json::Type::Array;
    return list(']', [&] {
      out->items.emplace_back();
      return value(&out->items.back());
    });
  }
  // Each element is a quoted key, a colon and a value. The map sorts its keys, so the order in the
  // text is lost here.
  bool object(Json* out) {
    out->type = Json::Type::Object;
    return list('}', [&] {
      skip();
      std::string key;
      if (pos_ >= text_.size() || text_[pos_] != '"' || !string(&key)) return false;
      skip();
      if (pos_ >= text_.size() || text_[pos_++] != ':') return false;
      return value(&out->members[key]);
    });
  }

  // A reference, not a copy: the text given to the constructor must live as long as the reader.
  const std::string& text_;
  size_t pos_ = 0;
};

// The status stays at -1 unless the tool exits normally, which keeps a crash apart from a real
// exit code.
struct ToolResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool through the shell. popen gives back stdout alone, so stderr goes to a temporary
// file that is read and removed afterwards. mkstemp creates it under a unique name, and its
// descriptor is closed at once because the shell opens the file by path.
ToolResult RunHostsim(const std::string& arguments) {
  char errPath[] = "/tmp/hostsim-test-stderr-XXXXXX";
  int fd = mkstemp(errPath);
  EXPECT_GE(fd, 0);
  close(fd);
  // The commands that load a plugin end by themselves if it hangs.
  std::string timed =
      arguments.rfind("inspect", 0) == 0 ? "inspect --timeout 60" + arguments.substr(7) : arguments;
  // The timeout goes in right after the seven letters of "inspect", so "inspect --json" becomes
  // "inspect --timeout 60 --json". Other commands pass unchanged.
  std::string command = std::string(HOSTSIM_PATH) + " " + timed + " 2>" + errPath;
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  // Waits for the tool to end, so the error file is complete when it is read below. The pipe has
  // been emptied by then, and the tool cannot hang on a full one.
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  result.err = text.str();
  unlink(errPath);
  return result;
}

// Adds the plugin path after the options and expects success. The checks do not stop the test:
// after a failed run or parse the caller gets an empty or partly filled value.
Json InspectJson(const std::string& options) {
  ToolResult result = RunHostsim("inspect --json " + options + " " + PLUGIN_PATH);
  EXPECT_EQ(result.status, 0) << result.err;
  Json json;
  EXPECT_TRUE(JsonReader(result.out).read(&json)) << result.out;
  return json;
}

struct JsonDefinition {
  std::string name;
  int version;
  size_t methods;
  int setters;
};

struct InspectCase {
  const char* label;
  std::string options;
  std::string route;
  double recordVersion;
  std::vector<JsonDefinition> classes;
  std::vector<JsonDefinition> modules;
  size_t methods;
};

// The same expectations as for the host in this process, now through the command line. The last
// case names no host version and still expects record version 13, so it also depends on the tool's
// default.
const InspectCase kInspectCases[] = {
    {"host_2013_04",
     "--host-version 2013.04",
     "module",
     13,
     {},
     {{"windowWindowExtensionQVR", 13, ExtensionModuleMethods(), 0},
      {"WindowGlobalsQVR", 13, GlobalModuleMethods(), 0}},
     0},
    {"host_2012_5",
     "--host-version 2012.5",
     "class-extension",
     10,
     {{"window", 10, WindowRows(), static_cast<int>(WindowProperties())}},
     {},
     GlobalRows()},
    {"no_version",
     "--host-version none",
     "class-extension",
     9,
     {{"window", 9, WindowRows(), static_cast<int>(WindowProperties())}},
     {},
     GlobalRows()},
    {"nan_version",
     "--host-version nan",
     "module",
     9,
     {},
     {{"windowWindowExtensionQVR", 9, ExtensionModuleMethods(), 0},
      {"WindowGlobalsQVR", 9, GlobalModuleMethods(), 0}},
     0},
    {"module_withheld",
     "--withhold PluginRegisterModule --withhold PluginRegisterMethod",
     "none",
     13,
     {},
     {},
     0},
};

void ExpectJsonDefinitions(const Json& got, const std::vector<JsonDefinition>& want) {
  ASSERT_EQ(got.type, Json::Type::Array);
  ASSERT_EQ(got.items.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Json& d = got[i];
    EXPECT_EQ(d["name"].string, want[i].name);
    EXPECT_EQ(d["version"].number, want[i].version);
    ASSERT_EQ(d["methods"].items.size(), want[i].methods);
    int setters = 0;
    for (const Json& m : d["methods"].items) {
      EXPECT_EQ(m["declaration"].type, Json::Type::String);
      EXPECT_EQ(m["flags"].type, Json::Type::Number);
      EXPECT_EQ(m["hasSetter"].type, Json::Type::Bool);
      setters += m["hasSetter"].boolean;
    }
    EXPECT_EQ(setters, want[i].setters);
  }
}

void PrintTo(const InspectCase& c, std::ostream* os) { *os << c.label; }

class HostsimInspectTest : public testing::TestWithParam<InspectCase> {};

TEST_P(HostsimInspectTest, JsonReport) {
  const InspectCase& c = GetParam();
  Json json = InspectJson(c.options);
  EXPECT_EQ(json["route"].string, c.route);
  EXPECT_EQ(json["recordVersion"].number, c.recordVersion);
  ExpectJsonDefinitions(json["classes"], c.classes);
  ExpectJsonDefinitions(json["modules"], c.modules);
  EXPECT_EQ(json["methods"].items.size(), c.methods);
}

INSTANTIATE_TEST_SUITE_P(Hostsim, HostsimInspectTest, testing::ValuesIn(kInspectCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HostsimInspect, JsonMethodFields) {
  Json json = InspectJson("--host-version 2012.5");
  const Json& toolbar = json["classes"][0]["methods"][1];
  EXPECT_EQ(toolbar["declaration"].string, "ToolbarVisibleQVR as Boolean");
  EXPECT_EQ(toolbar["flags"].type, Json::Type::Number);
  EXPECT_EQ(toolbar["flags"].number, 0x4);
  EXPECT_TRUE(toolbar["hasSetter"].boolean);
  EXPECT_EQ(json["methods"][3]["declaration"].string, "AreFloatingWindowsVisibleQVR as Boolean");
  EXPECT_EQ(json["methods"][3]["flags"].number, 0x00100000);
  EXPECT_EQ(InspectJson("--host-version 2013.04")["modules"][1]["methods"][3]["flags"].number,
            0x00100010);
  EXPECT_FALSE(json["methods"][3]["hasSetter"].boolean);
  Json absent = InspectJson("--withhold RegisterPluginVersion --host-version none");
  EXPECT_EQ(absent["recordVersion"].type, Json::Type::Null);
}

// The text report, route by route: the route and the record version in words, the
// notes on flag words and on the route's methods, and each listing under its
// heading, a method's declaration first and its flag word after it.
struct TextReportCase {
  const char* label;
  const char* arguments;
  // Each a whole line of the report, in this order, compared with every run of
  // blanks inside the line (the padding before a flag word) as two blanks.
  std::vector<std::string> lines;
};

void PrintTo(const TextReportCase& c, std::ostream* os) { *os << c.label << ": " << c.arguments; }

// A line with each run of blanks after its indent written as two blanks.
std::string Squeezed(const std::string& line) {
  std::string out;
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return line;
  out = line.substr(0, i);
  for (; i < line.size(); ++i) {
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') {
      while (i + 1 < line.size() && line[i + 1] == ' ') ++i;
      out += "  ";
    } else {
      out += line[i];
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const char kModuleNotes[] =
    "flag word: the word the host receives with each method, beside its declaration.";
const char kModuleFlagWords[] = "  method's table row, with 0x10 added on this route.";
const char kModuleMethods[] =
    "  where the class-extension route registers one method with both; and each";
const char kClassFlagWords[] = "  method's table row, unchanged on this route.";
const char kClassMethods[] =
    "  module route makes two of each property and registers more methods than this";
const char kHeading[] = "  declaration  flag word";

std::string Methods(size_t count) { return std::to_string(count) + " methods"; }

const TextReportCase kTextReportCases[] = {
    {"module",
     "--host-version 2013.04",
     {"route: module (the window entries and the globals as modules of extension methods)",
      "record version: 13 (the current record layout, of hosts from 2013.04 on)", kModuleNotes,
      kModuleFlagWords, kModuleMethods, "",
      "module windowWindowExtensionQVR, version 13, " + Methods(ExtensionModuleMethods()), kHeading,
      "  BackingScaleFactorQVR(extends ref as window) as double  0x00000014",
      "  ToolbarVisibleQVR(extends ref as window, assigns value as Boolean)  0x00000014",
      "  CleanUpTransparentQVR(extends ref as window, refValue as integer)  0x00100010", "",
      "module WindowGlobalsQVR, version 13, " + Methods(GlobalModuleMethods()), kHeading,
      "  MenuBarHeightQVR as integer  0x00100010",
      "  CollapseAllWindowsQVR(collapse as Boolean)  0x00100010"}},
    {"module_2013_03",
     "--host-version 2013.03",
     {"record version: 12 (the current record layout, of hosts from 2013.03 up to 2013.04)",
      kModuleFlagWords}},
    {"module_2013_0",
     "--host-version 2013.0",
     {"record version: 11 (the current record layout, of hosts from 2013.0 up to 2013.03)",
      kModuleFlagWords}},
    {"legacy_module",
     "--host-version nan",
     {"route: module (the window entries and the globals as modules of extension methods)",
      "record version: 9 (the legacy record layout, of hosts before 2012.0 or without a "
      "version number)",
      kModuleFlagWords,
      "module windowWindowExtensionQVR, version 9, " + Methods(ExtensionModuleMethods()) +
          ", legacy layout",
      kHeading, "  BackingScaleFactorQVR(extends ref as window) as double  0x00000014",
      "module WindowGlobalsQVR, version 9, " + Methods(GlobalModuleMethods()) + ", legacy layout",
      kHeading}},
    {"class",
     "--host-version 2012.5",
     {"route: class-extension (the window entries as a class extension, the globals one by one)",
      "record version: 10 (the current record layout, of hosts from 2012.0 up to 2013.0)",
      kModuleNotes, kClassFlagWords, kClassMethods, "",
      "class extension window, version 10, " + Methods(WindowRows()), kHeading,
      "  BackingScaleFactorQVR as double  0x00000004",
      "  ToolbarVisibleQVR as Boolean  [getter and setter]  0x00000004",
      "  CleanUpTransparentQVR(refValue as integer)  0x00100000", "",
      "methods registered one by one: " + std::to_string(GlobalRows()), kHeading,
      "  CollapseAllWindowsQVR(collapse as Boolean)  0x00100000"}},
    {"class_3000",
     "--host-version 3000",
     {"route: class-extension (the window entries as a class extension, the globals one by one)",
      "record version: 13 (the current record layout, of hosts from 2013.04 on)", kClassFlagWords}},
    {"legacy_class_unannounced",
     "--withhold RegisterPluginVersion --host-version none",
     {"route: class-extension (the window entries as a class extension, the globals one by one)",
      "record version: not announced (read as 9: the legacy record layout)", kClassFlagWords,
      "class extension window, version 9, " + Methods(WindowRows()) + ", legacy layout", kHeading,
      "  ToolbarVisibleQVR as Boolean  [getter and setter]  0x00000004",
      "methods registered one by one: " + std::to_string(GlobalRows()), kHeading}},
    {"nothing_registered",
     "--withhold PluginRegisterModule --host-version 2013.04",
     {"route: none (nothing registered)",
      "record version: 13 (the current record layout, of hosts from 2013.04 on)"}},
};

class HostsimTextReportTest : public testing::TestWithParam<TextReportCase> {};

bool StartsWith(const std::string& line, const char* start) { return line.rfind(start, 0) == 0; }

TEST_P(HostsimTextReportTest, WordsNotesAndListings) {
  const TextReportCase& c = GetParam();
  ToolResult result = RunHostsim(std::string("inspect ") + c.arguments + " " + PLUGIN_PATH);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  size_t from = 0;
  for (const std::string& want : c.lines) {
    size_t at = from;
    while (at < lines.size() && Squeezed(lines[at]) != want) ++at;
    ASSERT_LT(at, lines.size()) << "no line \"" << want << "\" after line " << from << " in:\n"
                                << result.out;
    from = at + 1;
  }
  // The notes once, before the first listing, and only when there is a listing;
  // each listing's first line is its heading.
  size_t notes = 0, listings = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    notes += StartsWith(lines[i], "flag word: ") + StartsWith(lines[i], "methods: ");
    if (StartsWith(lines[i], "class extension ") || StartsWith(lines[i], "module ") ||
        StartsWith(lines[i], "methods registered one by one: ")) {
      EXPECT_EQ(notes, 2u) << "the notes (flag word, methods) not said once before " << lines[i];
      ++listings;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(Squeezed(lines[i + 1]), kHeading) << lines[i];
    }
  }
  EXPECT_EQ(notes, listings > 0 ? 2u : 0u) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Hostsim, HostsimTextReportTest, testing::ValuesIn(kTextReportCases),
                         [](const auto& info) { return std::string(info.param.label); });

// In each listing the flag words stand in one column, right after the longest
// declaration up to kWidestDeclarationColumn; a longer declaration is followed by
// its flag word after two blanks.
TEST(HostsimInspect, FlagWordsStandInTheirColumn) {
  for (const char* version : {"2013.04", "2012.5"}) {
    ToolResult result =
        RunHostsim(std::string("inspect --host-version ") + version + " " + PLUGIN_PATH);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    size_t listings = 0, pushed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (Squeezed(lines[i]) != kHeading) continue;
      ++listings;
      const size_t column = lines[i].find("flag word");
      size_t widest = 0;
      for (size_t m = i + 1; m < lines.size() && !lines[m].empty(); ++m) {
        const std::string& line = lines[m];
        ASSERT_GT(line.size(), 14u) << line;
        const std::string flags = line.substr(line.size() - 10);
        EXPECT_EQ(flags.rfind("0x", 0), 0u) << line;
        std::string declaration = line.substr(2, line.size() - 12);
        declaration.erase(declaration.find_last_not_of(' ') + 1);
        if (declaration.size() > hostsim::kWidestDeclarationColumn) {
          ++pushed;
          EXPECT_EQ(line.size() - 10, 2 + declaration.size() + 2) << line;
        } else {
          widest = std::max(widest, declaration.size());
          EXPECT_EQ(line.size() - 10, column) << version << ": " << line;
        }
      }
      EXPECT_EQ(column, 2 + widest + 2) << version << ": " << lines[i];
    }
    EXPECT_GT(listings, 1u) << result.out;
    EXPECT_GT(pushed, 0u) << version << ": no declaration longer than the column";
  }
}

// Covers unknown options and commands, a missing path or option value, a version that is no
// number, two plugins, and files that cannot be loaded. All of them must end the same way: status
// 2, nothing on stdout and one line on stderr.
TEST(HostsimInspect, ErrorsExitTwoWithOneLine) {
  const std::string plugin = PLUGIN_PATH;
  const std::string cases[] = {
      "inspect --frobnicate " + plugin,
      "inspect --json",
      "inspect /nonexistent/WindowPlugin.so",
      std::string("inspect ") + kLibraryWithoutMain,
      "inspect --host-version soon " + plugin,
      "inspect " + plugin + " --host-version",
      "inspect " + plugin + " " + plugin,
      "nosuchcommand",
      "",
  };
  for (const std::string& arguments : cases) {
    ToolResult result = RunHostsim(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_TRUE(result.out.empty()) << arguments << ": " << result.out;
    // Must stop the test on an empty message, because size() - 1 would wrap around in the next
    // check.
    ASSERT_FALSE(result.err.empty()) << arguments;
    // The first newline is also the last character, so there is exactly one line and it is
    // terminated.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << arguments << ": " << result.err;
  }
}

TEST(HostsimInspect, Help) {
  const struct {
    const char* arguments;
    const char* start;
  } cases[] = {{"--help", "usage: hostsim"}, {"inspect --help", "  usage: hostsim inspect "}};
  for (const auto& c : cases) {
    ToolResult result = RunHostsim(c.arguments);
    EXPECT_EQ(result.status, 0) << c.arguments;
    EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << result.out;
  }
  EXPECT_NE(RunHostsim("--help").out.find("inspect"), std::string::npos);
}

}  // namespace
