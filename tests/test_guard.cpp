// The call guard, the exception bridge and the window lookup, through the plugin as
// the simulated host loads and calls it. Each case loads a fresh copy, so the
// companion-connection state starts anew.
#include <gtest/gtest.h>

#include "plugin_under_host.h"

namespace {

using testing_plugin::CallsNamed;
using testing_plugin::Count;
using testing_plugin::PluginUnderHost;

// The plugin's entries are called through bare function pointers of these types, so each must
// match the entry's real parameters and result. Booleans travel as char, which is why results are
// compared with 1 and 0.
typedef char (*Getter)(REALwindowStruct*);
typedef void (*Setter)(REALwindowStruct*, char);
typedef int32_t (*GlobalInteger)();

// The same name is looked up through function for the getter and through setter for the
// assignment. Most cases use it because reading it sends styleMask to the window, a message that
// is easy to arm with a raise.
const char* const kResizable = "IsResizableQVR";

// Keeps every case here on the class extension route and varies only how the companion part
// answers: On by default, Off for missing, Nil for present but answering nil.
hostsim::HostOptions Options(
    hostsim::HostOptions::Companion companion = hostsim::HostOptions::Companion::On) {
  hostsim::HostOptions options = testing_plugin::OptionsFor(testing_plugin::kClassExtensionRoute);
  options.companion = companion;
  return options;
}

// The log behind this grows over the life of a case, so a case that wants the sends of a single
// call clears it just before that call.
std::vector<std::string> ClassMessages() {
  return platform_control::selectorsSent(platform_control::exceptionClass());
}

// Counts live objects of the exception kind alone, so the window a case has made does not disturb
// an expected 0.
size_t HostExceptionsAlive(PluginUnderHost& plugin) {
  return plugin.host().objects().liveCount(hostsim::HostObject::Kind::Exception);
}

// ---- One bridged exception: one log line, one host exception, references given back ----

struct BridgeCase {
  // Also becomes the test name's suffix, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* label;
  platform_control::RaiseSpec spec;
  // The whole system log is compared with this one line, so a second line fails the case as much
  // as a wrong one does.
  const char* logLine;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The kinds array
// is indexed by the numeric value of RaiseKind, so its order must follow the enumerators.
void PrintTo(const BridgeCase& c, std::ostream* os) {
  const char* kinds[] = {"NSException", "subclass", "foreign"};
  *os << c.label << ": " << kinds[static_cast<int>(c.spec.kind)] << " " << c.spec.name << " \""
      << c.spec.reason << "\" user info " << testing::PrintToString(c.spec.userInfo) << ", log "
      << testing::PrintToString(c.logLine);
}

class BridgedException : public ::testing::TestWithParam<BridgeCase> {};

// The raise happens inside the getter, which still returns normally: the bridge logs, has the
// companion make a host exception, raises that in the host, gives its own reference back and
// answers 0. The simulated host records the raise, so control comes back here.
TEST_P(BridgedException, LogsOnceRaisesOnceAndAnswersTheNeutralResult) {
  PluginUnderHost plugin(Options());
  NSWindowRef nsWindow = platform_control::makeWindow({});  // the standard mask: resizable
  REALwindowStruct* window = plugin.window(nsWindow);
  auto getResizable = plugin.function<Getter>(kResizable);
  // The raise fires for one send only. That is why the last call in this case can answer 1 without
  // anything being disarmed.
  platform_control::raiseOnSend(nsWindow, "styleMask", GetParam().spec);

  EXPECT_EQ(getResizable(window), 0);

  EXPECT_EQ(platform_control::systemLog(), std::vector<std::string>{GetParam().logLine});
  const auto& raised = plugin.host().raisedExceptions();
  // An assertion that stops the case, since raised[0] is read straight after it.
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0]->name, GetParam().spec.name);
  EXPECT_EQ(raised[0]->reason, GetParam().spec.reason);
  EXPECT_EQ(CallsNamed(plugin.host(), "RuntimeRaiseException"), 1u);
  // The host takes a reference of its own when the exception is raised, making two with the
  // bridge's. This single unlock brings the count back to 1.
  EXPECT_EQ(CallsNamed(plugin.host(), "REALUnlockObject"), 1u);
  // The host now holds the only reference; once it lets go nothing is left.
  EXPECT_EQ(raised[0]->references, 1);
  // Drops the host's reference, 1 to 0, so the fields of raised[0] have to be checked before this.
  // One unlock too many by the bridge would show up in overReleases.
  plugin.host().releaseRaisedExceptions();
  EXPECT_EQ(HostExceptionsAlive(plugin), 0u);
  EXPECT_EQ(plugin.host().objects().overReleases(), 0u);
  // The call after the bridged one works normally.
  EXPECT_EQ(getResizable(window), 1);
}

// Name and reason are fixed so that the expected log lines can be written out in full. A userInfo
// of nullopt stands for nil and is logged as "(null)".
platform_control::RaiseSpec Spec(platform_control::RaiseKind kind,
                                 std::optional<std::string> userInfo) {
  platform_control::RaiseSpec spec;
  spec.kind = kind;
  spec.name = "NSRangeException";
  spec.reason = "index 3 beyond bounds";
  spec.userInfo = std::move(userInfo);
  return spec;
}

// The logged line is "A ", the name, ": ", the reason, ", Info: " and the user info. A subclass
// must give exactly the line of a plain NSException, since both count as one for the bridge.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BridgedException,
    ::testing::Values(
        BridgeCase{"NSException", Spec(platform_control::RaiseKind::NSException, "{key = value}"),
                   "A NSRangeException: index 3 beyond bounds, Info: {key = value}"},
        BridgeCase{"Subclass", Spec(platform_control::RaiseKind::Subclass, "{key = value}"),
                   "A NSRangeException: index 3 beyond bounds, Info: {key = value}"},
        BridgeCase{"NilUserInfo", Spec(platform_control::RaiseKind::NSException, std::nullopt),
                   "A NSRangeException: index 3 beyond bounds, Info: (null)"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Anything but an NSException is thrown on unchanged, nil included ----

NSObjectRef RaiseNil(NSObjectRef) { PlatformExceptionThrow(nullptr); }

// The steps are plain function pointers, so the lambdas in the table cannot capture. Whatever they
// need has to come in through their arguments.
struct ThrownOnCase {
  const char* label;
  bool companion;  // the companion part connected; off, the case adds what it needs
  // Runs once the plugin is loaded and the window made, and before the call, so the raise cannot
  // hit the setup.
  void (*arm)(NSWindowRef window);
  void (*call)(PluginUnderHost& plugin, REALwindowStruct* window);
  // A predicate and not an expected value, because one case ends with nil and the other with an
  // object that is recognised by its kind.
  bool (*isWhatWasRaised)(NSObjectRef caught);
};

void PrintTo(const ThrownOnCase& c, std::ostream* os) {
  *os << c.label << (c.companion ? ", companion part connected" : ", no companion part");
}

const ThrownOnCase kThrownOnCases[] = {
    {"ForeignObjectInAGetter", true,
     [](NSWindowRef w) {
       platform_control::raiseOnSend(w, "styleMask",
                                     {.kind = platform_control::RaiseKind::Foreign});
     },
     [](PluginUnderHost& p, REALwindowStruct* w) { p.function<Getter>(kResizable)(w); },
     [](NSObjectRef caught) { return platform_control::isForeignObject(caught); }},
    // The style-mask setter connects to the companion part inside its frame (in the
    // window lookup): a companion class method raising nil raises inside the frame.
    {"NilInASetter", false,
     [](NSWindowRef) {
       // With the companion part off the class does not answer to this selector. Adding the method
       // makes the plugin find it and send it, and the send then runs RaiseNil.
       platform_control::addClassMethod(NSException_class(), "GetInstancesDictionaryQVR", RaiseNil);
     },
     [](PluginUnderHost& p, REALwindowStruct* w) { p.setter<Setter>(kResizable)(w, 0); },
     [](NSObjectRef caught) { return caught == nullptr; }},
};

class ThrownOn : public ::testing::TestWithParam<ThrownOnCase> {};

// The test stands in for the plugin's caller: it puts its own exception frame around the call and
// checks that the raised object arrives there, with no log line, no host exception and no change
// to the window.
TEST_P(ThrownOn, ReachesTheCallersFrameUnloggedAndUnconverted) {
  PluginUnderHost plugin(Options(GetParam().companion ? hostsim::HostOptions::Companion::On
                                                      : hostsim::HostOptions::Companion::Off));
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  GetParam().arm(nsWindow);

  // The frame takes a plain function and one context pointer, so the case, the plugin and the
  // window travel in this struct. The returned flag tells a call that came back from one that was
  // left by a throw.
  struct Call {
    const ThrownOnCase* c;
    PluginUnderHost* plugin;
    REALwindowStruct* window;
    bool returned = false;
  } call{&GetParam(), &plugin, window};
  // Starting from a non-null object matters for the nil case: its check for nullptr can pass only
  // if the frame really stored nil here.
  NSObjectRef caught = PlatformAsObject(NSException_class());  // overwritten by the frame
  const PlatformBOOL raised = PlatformExceptionTry(
      [](void* context) {
        auto* c = static_cast<Call*>(context);
        c->c->call(*c->plugin, c->window);
        // Reached only if the plugin call comes back, so a bridge that swallowed the object would
        // set it and fail the case.
        c->returned = true;
      },
      &call, &caught);

  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(call.returned);
  EXPECT_TRUE(GetParam().isWhatWasRaised(caught));
  EXPECT_TRUE(platform_control::systemLog().empty());
  EXPECT_TRUE(plugin.host().raisedExceptions().empty());
  // A converted exception would have been a second object made by the host.
  EXPECT_EQ(plugin.host().objects().made(), 1u);  // the window only
  // The setter case asked for resizable to be cleared. The mask is still the standard one because
  // nil is raised in the window lookup, before any mask is written.
  EXPECT_EQ(platform_control::windowState(nsWindow).styleMask,
            PlatformUInteger{kPlatformStyleMaskStandard});
}

INSTANTIATE_TEST_SUITE_P(Objects, ThrownOn, ::testing::ValuesIn(kThrownOnCases),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Messages of the bridge itself that raise in turn stay inside the bridge ----

TEST(Guard, ExceptionWhileReadingTheExceptionIsContained) {
  PluginUnderHost plugin(Options());
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  // User info is set here, yet the expected line has "Info: (null)". It shows that reading stops
  // at the raise from reason: the name was already in hand, and what comes after stays null.
  platform_control::raiseOnSend(nsWindow, "styleMask",
                                Spec(platform_control::RaiseKind::NSException, "{k = v}"));
  // The exception object does not exist yet, so no receiver can be named. Passing null arms the
  // selector for whichever object gets it.
  platform_control::raiseOnSend(nullptr, "reason",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));

  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), 0);

  // Logged once, with what could be had; the host exception still follows.
  EXPECT_EQ(platform_control::systemLog(),
            std::vector<std::string>{"A NSRangeException: (null), Info: (null)"});
  EXPECT_EQ(plugin.host().raisedExceptions().size(), 1u);
  plugin.host().releaseRaisedExceptions();
  EXPECT_EQ(HostExceptionsAlive(plugin), 0u);
}

// The first exception is logged before the companion is asked for a host exception. The raise from
// that request adds no line of its own, so the log holds one entry, and with no object made there
// is nothing to raise or unlock.
TEST(Guard, ExceptionFromTheCompanionIsContained) {
  PluginUnderHost plugin(Options());
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  platform_control::raiseOnSend(nsWindow, "styleMask",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));
  platform_control::raiseOnSend(platform_control::exceptionClass(), "NewNSExceptionQVR:",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));

  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), 0);

  EXPECT_EQ(platform_control::systemLog().size(), 1u);
  EXPECT_TRUE(plugin.host().raisedExceptions().empty());
  EXPECT_EQ(CallsNamed(plugin.host(), "REALUnlockObject"), 0u);
  EXPECT_EQ(HostExceptionsAlive(plugin), 0u);
}

// ---- The companion part: present, absent, answering nil ----

TEST(Companion, ConnectsOnceAndThenSendsNothingMore) {
  PluginUnderHost plugin(Options());
  auto menuBarHeight = plugin.function<GlobalInteger>("MenuBarHeightQVR");
  menuBarHeight();
  // Two steps, each asking whether the class responds before sending the message itself. The order
  // is part of the check: instances first, then prepare.
  EXPECT_EQ(ClassMessages(),
            (std::vector<std::string>{"respondsToSelector:", "GetInstancesDictionaryQVR",
                                      "respondsToSelector:", "PrepareNSExceptionQVR"}));
  // Without this the four messages of the first call would still be in the log and hide what the
  // second call sends.
  platform_control::clearMessageLog(platform_control::exceptionClass());
  menuBarHeight();
  EXPECT_TRUE(ClassMessages().empty());
}

TEST(Companion, StyleMaskSetterConnectsThroughTheLookup) {
  PluginUnderHost plugin(Options());
  NSWindowRef nsWindow = platform_control::makeWindow({});
  plugin.setter<Setter>(kResizable)(plugin.window(nsWindow), 1);
  EXPECT_EQ(Count(ClassMessages(), "PrepareNSExceptionQVR"), 1u);
}

// CocoaInit takes each of its two steps until that step has succeeded, and none
// once both have: a raise in the second leaves the first done, the next call takes
// the second alone, and the call after sends CocoaInit's class nothing at all.
TEST(Companion, AStepThatRaisedIsTakenAgainAndNoneOnceBothAreDone) {
  PluginUnderHost plugin(Options());
  REALwindowStruct* window = plugin.window(platform_control::makeWindow({}));
  auto getResizable = plugin.function<Getter>(kResizable);
  // Only the second step is armed, so the first one succeeds and must not be repeated later.
  platform_control::raiseOnSend(platform_control::exceptionClass(), "PrepareNSExceptionQVR", {});
  plugin.setter<Setter>(kResizable)(window, 1);  // CocoaInit in the lookup: the raise is bridged
  ASSERT_EQ(Count(ClassMessages(), "GetInstancesDictionaryQVR"), 1u);
  ASSERT_EQ(Count(ClassMessages(), "PrepareNSExceptionQVR"), 1u);

  platform_control::clearMessageLog(platform_control::exceptionClass());
  EXPECT_EQ(getResizable(window), 1);
  // One question and one send: the first step is skipped as done. The getter runs CocoaInit at the
  // guard's head and again in the lookup, so the single pair also shows that the second run found
  // nothing left to do.
  EXPECT_EQ(ClassMessages(),
            (std::vector<std::string>{"respondsToSelector:", "PrepareNSExceptionQVR"}));

  platform_control::clearMessageLog(platform_control::exceptionClass());
  EXPECT_EQ(getResizable(window), 1);
  EXPECT_EQ(ClassMessages(), std::vector<std::string>{});
}

// CocoaInit runs once per call: at the guard's head, or only in the window lookup
// for the style-mask setters and the transparency functions. With the companion
// part missing, each run of it sends respondsToSelector: twice.
struct InitCountCase {
  const char* label;
  void (*call)(PluginUnderHost& plugin, REALwindowStruct* window);
  // Two for each run of CocoaInit: 2 for an entry that runs it in one place, 4 for one that runs
  // it at the guard and again in the lookup.
  size_t respondsToSelector;
};

void PrintTo(const InitCountCase& c, std::ostream* os) {
  *os << c.label << ": respondsToSelector: sent " << c.respondsToSelector << " times";
}

// The resizable getter and setter form the contrast: the same name gives 4 when read and 2 when
// assigned. An entry whose guard changes shape needs its number changed here.
const InitCountCase kInitCountCases[] = {
    {"ResizableGetterAtGuardAndLookup",
     [](PluginUnderHost& p, REALwindowStruct* w) { p.function<Getter>(kResizable)(w); }, 4},
    {"ResizableSetterInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) { p.setter<Setter>(kResizable)(w, 1); }, 2},
    {"MenuBarHeightAtGuardOnly",
     [](PluginUnderHost& p, REALwindowStruct*) { p.function<GlobalInteger>("MenuBarHeightQVR")(); },
     2},
    {"AlphaGetterInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) {
       p.function<float (*)(REALwindowStruct*)>("TransparencyQVR")(w);
     },
     2},
    {"AlphaSetterInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) {
       p.setter<void (*)(REALwindowStruct*, float)>("TransparencyQVR")(w, 0.5f);
     },
     2},
    {"SetTransparencyInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) {
       p.function<char (*)(REALwindowStruct*, int32_t)>("SetTransparencyQVR")(w, 51);
     },
     2},
    {"ClearTransparencyInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) {
       p.function<void (*)(REALwindowStruct*)>("ClearTransparencyQVR")(w);
     },
     2},
    {"MakeTransparentInLookupOnly",
     [](PluginUnderHost& p, REALwindowStruct* w) {
       p.function<int32_t (*)(REALwindowStruct*)>("MakeTransparentQVR")(w);
     },
     2},
};

class InitCount : public ::testing::TestWithParam<InitCountCase> {};

TEST_P(InitCount, CocoaInitRunsWhereTheCallShapeSays) {
  // Off is what makes the runs countable. With the companion connected, both steps would be done
  // after the first run and a second would send nothing.
  PluginUnderHost plugin(Options(hostsim::HostOptions::Companion::Off));
  REALwindowStruct* window = plugin.window(platform_control::makeWindow({}));
  // Discards whatever loading the plugin and making the window may have sent, so that only the
  // call under test is counted.
  platform_control::clearMessageLog(platform_control::exceptionClass());
  GetParam().call(plugin, window);
  EXPECT_EQ(Count(ClassMessages(), "respondsToSelector:"), GetParam().respondsToSelector);
}

INSTANTIATE_TEST_SUITE_P(Entries, InitCount, ::testing::ValuesIn(kInitCountCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Companion, MissingPartIsAskedForAtEveryCallAndExceptionsAreOnlyLogged) {
  PluginUnderHost plugin(Options(hostsim::HostOptions::Companion::Off));
  auto menuBarHeight = plugin.function<GlobalInteger>("MenuBarHeightQVR");
  // The second round expects the same two questions as the first: a "no" is not remembered, so a
  // companion that turns up later can still be connected.
  for (int call = 0; call < 2; ++call) {
    platform_control::clearMessageLog(platform_control::exceptionClass());
    menuBarHeight();
    EXPECT_EQ(ClassMessages(),
              (std::vector<std::string>{"respondsToSelector:", "respondsToSelector:"}));
  }

  // Gives the plugin a menu to ask for its height, so the 0 below comes from the raise; the single
  // log line confirms that it fired.
  platform_control::setMainMenu(22.0f);
  platform_control::raiseOnSend(nullptr, "menuBarHeight",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));
  EXPECT_EQ(menuBarHeight(), 0);
  EXPECT_EQ(platform_control::systemLog().size(), 1u);
  EXPECT_EQ(Count(ClassMessages(), "NewNSExceptionQVR:"), 0u);  // asked first, never sent
  EXPECT_TRUE(plugin.host().raisedExceptions().empty());
  EXPECT_EQ(CallsNamed(plugin.host(), "RuntimeRaiseException"), 0u);
  // This case makes no window either, so even one host object would mean that an exception had
  // been built.
  EXPECT_EQ(plugin.host().objects().made(), 0u);
}

// A nil answer leaves the first step open while the second is done and stays done.
// MenuBarHeightQVR runs CocoaInit once per call, so three calls give three requests for the
// instances and one prepare.
TEST(Companion, NilInstancesAreAskedAgainWhilePrepareIsSentOnce) {
  PluginUnderHost plugin(Options(hostsim::HostOptions::Companion::Nil));
  auto menuBarHeight = plugin.function<GlobalInteger>("MenuBarHeightQVR");
  for (int call = 0; call < 3; ++call) menuBarHeight();
  EXPECT_EQ(Count(ClassMessages(), "GetInstancesDictionaryQVR"), 3u);
  EXPECT_EQ(Count(ClassMessages(), "PrepareNSExceptionQVR"), 1u);
}

// The companion is asked for a host exception and answers nil. The bridge must then neither raise
// nor unlock, since it holds no reference to give back.
TEST(Companion, NilHostExceptionLeavesOnlyTheLogLine) {
  PluginUnderHost plugin(Options(hostsim::HostOptions::Companion::Nil));
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  platform_control::raiseOnSend(nsWindow, "styleMask",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));
  EXPECT_EQ(plugin.function<Getter>("HasNoTitleBarQVR")(window), 1);  // inverted neutral
  EXPECT_EQ(platform_control::systemLog().size(), 1u);
  EXPECT_TRUE(plugin.host().raisedExceptions().empty());
  EXPECT_EQ(CallsNamed(plugin.host(), "REALUnlockObject"), 0u);
}

// ---- Host entry points withheld ----

TEST(HostEntries, WithoutRaiseTheExceptionIsLoggedAndItsObjectGivenBack) {
  hostsim::HostOptions options = Options();
  // Must be set before the plugin is constructed from these options, because the host is set up
  // and the plugin loaded there.
  options.withheld = {"RuntimeRaiseException"};
  PluginUnderHost plugin(options);
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  platform_control::raiseOnSend(nsWindow, "styleMask",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));

  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), 0);
  EXPECT_EQ(platform_control::systemLog().size(), 1u);
  EXPECT_TRUE(plugin.host().raisedExceptions().empty());
  // The exception object was made before the raise turned out to be impossible. The bridge still
  // has to give up its reference, 1 to 0, or the object would stay alive.
  EXPECT_EQ(CallsNamed(plugin.host(), "REALUnlockObject"), 1u);
  EXPECT_EQ(plugin.host().objects().made(), 2u);  // the window and the host exception
  EXPECT_EQ(HostExceptionsAlive(plugin), 0u);
  EXPECT_EQ(plugin.host().objects().overReleases(), 0u);
}

// The raise itself works, and only giving back is impossible. The host's release takes the count
// from 2 to 1, so one exception stays alive, which is accepted in place of a call through a null
// entry.
TEST(HostEntries, WithoutUnlockTheReferenceIsKept) {
  hostsim::HostOptions options = Options();
  options.withheld = {"REALUnlockObject"};
  PluginUnderHost plugin(options);
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);
  platform_control::raiseOnSend(nsWindow, "styleMask",
                                Spec(platform_control::RaiseKind::NSException, std::nullopt));

  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), 0);
  ASSERT_EQ(plugin.host().raisedExceptions().size(), 1u);
  EXPECT_EQ(plugin.host().raisedExceptions()[0]->references, 2);  // the host's and the bridge's
  plugin.host().releaseRaisedExceptions();
  EXPECT_EQ(HostExceptionsAlive(plugin), 1u);
  EXPECT_EQ(plugin.host().objects().overReleases(), 0u);
}

TEST(HostEntries, WithoutPropertyReadThereIsNoWindowButTheCompanionIsConnected) {
  hostsim::HostOptions options = Options();
  options.withheld = {"REALGetPropValueInt"};
  PluginUnderHost plugin(options);
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(nsWindow);

  // The getter and the setter each make a lookup that finds no window, so one answers the neutral
  // 0 and the other does nothing. These two calls are also the two resolver questions counted at
  // the end.
  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), 0);
  plugin.setter<Setter>(kResizable)(window, 0);
  EXPECT_TRUE(platform_control::selectorsSent(nsWindow).empty());
  EXPECT_EQ(platform_control::windowState(nsWindow).styleMask,
            PlatformUInteger{kPlatformStyleMaskStandard});
  EXPECT_EQ(Count(ClassMessages(), "PrepareNSExceptionQVR"), 1u);
  // Asked again at each lookup, since a missing entry is stored as null.
  EXPECT_EQ(Count(plugin.host().resolverQuestions(), "REALGetPropValueInt"), 2u);
}

// ---- The "Handle" property ----

struct HandleCase {
  const char* label;
  // The host answers false although its window still holds a real handle, so the case shows that
  // the answer itself is heeded.
  bool readFails;
  // The opposite: the read succeeds but the value is 0, which must not be taken for a window.
  bool zeroHandle;
  bool found;
};

void PrintTo(const HandleCase& c, std::ostream* os) {
  *os << c.label << ": read fails " << c.readFails << ", zero handle " << c.zeroHandle << ", found "
      << c.found;
}

class WindowHandle : public ::testing::TestWithParam<HandleCase> {};

TEST_P(WindowHandle, GivesTheWindowOnlyForATrueAnswerWithAnAddress) {
  PluginUnderHost plugin(Options());
  NSWindowRef nsWindow = platform_control::makeWindow({});
  REALwindowStruct* window = plugin.window(GetParam().zeroHandle ? nullptr : nsWindow);
  plugin.hostWindow(window)->handleReadFails = GetParam().readFails;

  // The window has the standard mask, so a found window answers 1, and 0 can only mean that none
  // was found.
  EXPECT_EQ(plugin.function<Getter>(kResizable)(window), GetParam().found ? 1 : 0);
  plugin.setter<Setter>(kResizable)(window, 0);
  EXPECT_EQ(platform_control::windowState(nsWindow).styleMask,
            GetParam().found ? kPlatformStyleMaskStandard & ~0x0008u  // resizable cleared
                             : PlatformUInteger{kPlatformStyleMaskStandard});
  // One read for the getter and one for the setter, whether or not the read led to a window.
  EXPECT_EQ(CallsNamed(plugin.host(), "REALGetPropValueInt"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowHandle,
                         ::testing::Values(HandleCase{"Valid", false, false, true},
                                           HandleCase{"ReadFails", true, false, false},
                                           HandleCase{"Zero", false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WindowHandleLookup, AsksTheHostAfreshAtEveryCall) {
  PluginUnderHost plugin(Options());
  NSWindowRef first = platform_control::makeWindow({});
  platform_control::WindowConfig untitled;
  // A borderless window is not resizable, so the two windows give different answers and the result
  // tells which of them was asked.
  untitled.styleMask = kPlatformStyleMaskBorderless;
  NSWindowRef second = platform_control::makeWindow(untitled);
  REALwindowStruct* window = plugin.window(first);
  auto getResizable = plugin.function<Getter>(kResizable);

  EXPECT_EQ(getResizable(window), 1);
  // The property is a 32-bit integer, so the pointer is narrowed on its way in and stands for the
  // window only if its address fits in 32 bits.
  plugin.hostWindow(window)->handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(second));
  EXPECT_EQ(getResizable(window), 0);
  // Exactly one message shows that the second call went to the new window, and that the first had
  // not touched it.
  EXPECT_EQ(platform_control::selectorsSent(second), std::vector<std::string>{"styleMask"});
}

}  // namespace
