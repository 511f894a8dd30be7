// The fault matrix: every registered function, every AppKit message it sends, and
// every kind of raised object at that message; and every host entry point withheld
// at every call site that uses it.
//
// Every function that sends AppKit messages runs them under the call guard (the
// transparency functions included). Nothing here lists messages by hand. The functions come from
// what the plugin registered with the host (through the host's own method table), their arguments
// from their declarations. Each function is called once per window setup and
// argument variant with the stand-in's message logs cleared; every message it sent
// to a window, toolbar, screen, the application or its menu, and every
// fileURLWithPath: and autorelease that the folder-item conversions sent (to the
// NSURL class and to the Core Foundation objects they make), is then made to raise,
// one at a time, on a fresh window in the same setup. The neutral result of each
// call is what the same call answers in a world without AppKit objects (a host
// Window without an NSWindow, no main menu).
//
// A raise runs no destructor, as on the target, so the live-object count and the
// host's reference balance after each cell show anything a frame body would lose;
// the host's record of raised exceptions holds counted references, so a host
// exception given back once too often fails the cell. Apart from the cells, each
// step of the bridge itself and each message CocoaInit sends raises once per route.
//
// The matrix's checks, broken on purpose, fail by named cells: a Core Foundation
// release skipped on the missing-file road ("nothing raised" of the getter with
// the missing file), the host exception given back twice, a holder alive across
// autorelease (the raises at autorelease of the setter); on GNUstep, the log's text
// never released (every bridged cell, "NSException at respondsToSelector: #1 to
// the window" of "BackingScaleFactorQVR get / ordinary / true" the first). The
// balance each cell ends with is itself checked to fail on each loss it stands
// for, and the raises at the folder-item conversions' messages (autorelease among
// them) to be made.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/ffi_call.h"
#include "host/script.h"
#include "plugin_under_host.h"

namespace {

using hostsim::CallValue;
using hostsim::HostCallable;
using hostsim::HostObject;
using hostsim::ValueType;
using platform_control::RaiseKind;
using testing_plugin::PluginUnderHost;
using testing_plugin::Route;

// The one getter whose result after a caught exception differs from its result for
// a window without an NSWindow: "no shadow" reads true there (hasShadow sent to no
// window answers NO) but false after an exception, whose result byte is written
// only after the message has returned.
const std::map<std::string, int8_t> kBooleanAfterException = {{"HasNoShadowQVR get", 0}};

// What the backend under test lets the matrix check. The stand-in counts its live
// objects and answers every message. On real objects (the Cocoa backend over
// GNUstep, built with FAULT_MATRIX_COCOA) the count is of the references the
// seam's own sends take and give back, which AppKit's own objects and caches never
// enter (platform/cocoa/seam_count.mm); a message their AppKit lacks raises the
// runtime's unrecognised-selector exception, which the call guard logs, in every
// run that sends it.
struct Backend {
  bool countsObjects;
  bool answersEveryMessage;
  const char* objectsCounted;  // what the count is of, for the counts file
};
#if defined(FAULT_MATRIX_COCOA)
constexpr Backend kBackend{true, false, "the references the seam holds"};
#else
constexpr Backend kBackend{true, true, "the stand-in's live objects"};
#endif

bool IsUnrecognisedSelectorEntry(const std::string& entry) {
  return entry.rfind("A NSInvalidArgumentException: ", 0) == 0 &&
         entry.find(" does not recognize ") != std::string::npos;
}

// The cells of a run, in all and by the selector made to raise; "answered" holds
// the selectors whose receivers respond to them.
struct Tally {
  size_t cells = 0;
  size_t failed = 0;
  std::map<std::string, std::pair<size_t, size_t>> bySelector;  // cells, failed
  std::set<std::string> answered;
};

// One line per selector, "ROUTE SELECTOR CELLS FAILED ANSWERED", appended to the file;
// first a line "# objects counted: WHAT", or "# objects not counted" when the
// backend does not count them.
void WriteTally(const char* path, const std::string& route, const Tally& tally) {
  std::ofstream out(path, std::ios::app);
  if (kBackend.countsObjects) {
    out << "# objects counted: " << kBackend.objectsCounted << '\n';
  } else {
    out << "# objects not counted\n";
  }
  for (const auto& [selector, counts] : tally.bySelector) {
    out << route << ' ' << selector << ' ' << counts.first << ' ' << counts.second << ' '
        << tally.answered.count(selector) << '\n';
  }
}

int FailedParts() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

struct WindowSetup {
  const char* name;
  platform_control::WindowConfig window;
  std::optional<float> menuBarHeight;
  bool representsFile;  // the window's represented file is the test's document
};

std::vector<WindowSetup> Setups() {
  platform_control::WindowConfig ordinary;
  ordinary.toolbar = platform_control::ToolbarState::Shown;
  ordinary.backingScaleFactor = 2.0f;
  platform_control::WindowConfig folded = ordinary;
  folded.toolbar = platform_control::ToolbarState::Hidden;
  folded.zoomed = true;
  folded.miniaturized = true;
  // Unified title and toolbar, textured, resizable and titled, as AppKit numbers them.
  folded.styleMask = 0x1000 | 0x0100 | 0x0008 | kPlatformStyleMaskTitled;
  return {{"ordinary", ordinary, 22.0f, true},
          {"zoomed-miniaturised-toolbar-hidden", folded, 24.0f, false}};
}

// The folder item passed for a folderitem argument, and the file the window
// represents in a setup that represents one.
enum class Document {
  Existing,  // the test's document
  Missing,   // a file that does not exist, in the document's folder
  None,      // a null folder item (the window represents the document)
};

// The values passed for the arguments a declaration names. The missing file takes
// the roads that release Core Foundation objects (the setter by parent and name,
// the getter of a file that does not exist); it varies only the functions that
// take or answer a folder item.
struct Variant {
  const char* name;
  int8_t boolean;
  int32_t integer;
  double real;
  Document document;
};
const Variant kVariants[] = {{"true", 1, 300, 2.5, Document::Existing},
                             {"false", 0, 0, 0.0, Document::None},
                             {"missing-file", 1, 300, 2.5, Document::Missing}};

// Messages whose receivers are no fixed object of the setup: watched on every
// receiver. A raise inside autorelease hands nothing over: the sender releases
// the object on that road.
const char* const kAnyReceiverSelectors[] = {"fileURLWithPath:", "autorelease"};
const char kAnyReceiver[] = "any receiver";

const RaiseKind kKinds[] = {RaiseKind::NSException, RaiseKind::Subclass, RaiseKind::Foreign};
const char* KindName(RaiseKind kind) {
  return kind == RaiseKind::NSException ? "NSException"
         : kind == RaiseKind::Subclass  ? "subclass"
                                        : "foreign";
}

// One function the host can call: a method, a getter or a setter.
struct Callable {
  std::string label;  // "IsResizableQVR set"; "get" for a method or a property's getter
  std::string entry;  // "IsResizableQVR"
  const HostCallable* callable;
};

bool TakesOrAnswersFolderItem(const Callable& c) {
  if (c.callable->signature.result == ValueType::FolderItem) return true;
  for (const hostsim::CallType& type : c.callable->signature.arguments) {
    if (type.type == ValueType::FolderItem) return true;
  }
  return false;
}

// Whether the matrix calls the function with the variant's values.
bool Varies(const Variant& variant, const Callable& c) {
  return variant.document != Document::Missing || TakesOrAnswersFolderItem(c);
}

struct Outcome {
  bool returned = false;
  NSObjectRef raised = nullptr;
  CallValue result;
  int32_t outputs[4] = {77, 77, 77, 77};
};

// The objects whose messages the matrix watches.
struct Receivers {
  std::vector<std::pair<std::string, NSObjectRef>> list;
  NSObjectRef find(const std::string& name) const {
    for (const auto& [n, object] : list) {
      if (n == name) return object;
    }
    return nullptr;
  }
};

class FaultMatrix : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() / ("fault-matrix-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
    file_ = (directory_ / "document.txt").string();
    std::ofstream(file_) << "text\n";
    missingFile_ = (directory_ / "caf\u00e9.txt").string();  // made by no one
  }
  void TearDown() override {
    plugin_.reset();
    std::filesystem::remove_all(directory_);
  }

  void Load(hostsim::HostOptions options) {
    plugin_.reset();  // the stand-in starts afresh: its windows and screens are gone
    window_ = nullptr;
    plugin_ = std::make_unique<PluginUnderHost>(std::move(options));
    ASSERT_TRUE(plugin_->loaded());
    std::vector<std::string> warnings;
    table_ = hostsim::MethodTable::FromRegistration(plugin_->host().registration(), &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    callables_.clear();
    for (const auto& [key, entry] : table_.entries()) {
      if (entry.getter) callables_.push_back({entry.name + " get", entry.name, &*entry.getter});
      if (entry.setter) callables_.push_back({entry.name + " set", entry.name, &*entry.setter});
    }
    screen_ = platform_control::makeScreen(platform_control::ScreenConfig{});
    hostWindow_ = plugin_->host().makeWindow("matrix", 0);
    folder_ = plugin_->host().makeFolderItem(file_);
    missingFolder_ = plugin_->host().makeFolderItem(missingFile_);
  }
  void LoadRoute(const std::set<std::string>& withheld = {}) {
    hostsim::HostOptions options = testing_plugin::OptionsFor(GetParam());
    options.withheld = withheld;
    Load(options);
  }

  hostsim::Host& host() { return plugin_->host(); }

  // A fresh window of the setup behind the host Window (or none), the main menu of
  // the setup, and every log cleared. A window of a setup that represents a file
  // represents the variant's missing file, or else the document.
  Receivers Prepare(const WindowSetup& setup, bool withWindow, const Variant* variant = nullptr) {
    if (window_ != nullptr) platform_control::destroyWindow(window_);
    window_ = nullptr;
    Receivers receivers;
    if (withWindow) {
      platform_control::WindowConfig config = setup.window;
      config.screen = screen_;
      window_ = platform_control::makeWindow(config);
      if (setup.representsFile) {
        const bool missing = variant != nullptr && variant->document == Document::Missing;
        NSWindow_setRepresentedFilename(
            window_, platform_control::makeString(missing ? missingFile_ : file_));
      }
      receivers.list.push_back({"window", PlatformAsObject(window_)});
      if (NSToolbarRef toolbar = NSWindow_toolbar(window_))
        receivers.list.push_back({"toolbar", PlatformAsObject(toolbar)});
      receivers.list.push_back({"screen", PlatformAsObject(screen_)});
      platform_control::setMainMenu(setup.menuBarHeight);
    } else {
      platform_control::setMainMenu(std::nullopt);
    }
    hostWindow_->handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(window_));
    NSApplicationRef app = platform_control::applicationObject();
    receivers.list.push_back({"application", PlatformAsObject(app)});
    if (NSMenuRef menu = NSApplication_mainMenu(app))
      receivers.list.push_back({"menu", PlatformAsObject(menu)});
    for (const auto& [name, object] : receivers.list) platform_control::clearMessageLog(object);
    platform_control::drainAutoreleasePool();
    // After the setup's own sends: the record of sends holds the call's only.
    platform_control::clearInjections();
    platform_control::clearSystemLog();
    return receivers;
  }

  struct CallContext {
    hostsim::PreparedCall* call;
    Outcome* outcome;
  };

  // Calls the function inside a frame of the caller's own, as the host does. The
  // call is prepared outside the frame: a raise runs no destructor inside it.
  Outcome Call(const Callable& c, const Variant& variant) {
    Outcome outcome;
    std::vector<CallValue> values;
    size_t output = 0;
    for (const hostsim::CallType& type : c.callable->signature.arguments) {
      CallValue value;
      switch (type.type) {
        case ValueType::Window:
          value.pointer = hostsim::AsHandle(hostWindow_);
          break;
        case ValueType::Boolean:
          value.boolean = variant.boolean;
          break;
        case ValueType::Integer:
          if (type.byRef) {
            value.pointer = &outcome.outputs[output++ % 4];
          } else {
            value.integer = variant.integer;
          }
          break;
        case ValueType::Double:
          value.real = variant.real;
          break;
        case ValueType::Single:
          value.single = static_cast<float>(variant.real);
          break;
        case ValueType::FolderItem:
          value.pointer = variant.document == Document::Existing ? hostsim::AsHandle(folder_)
                          : variant.document == Document::Missing
                              ? hostsim::AsHandle(missingFolder_)
                              : nullptr;
          break;
        default:
          break;  // strings: null
      }
      values.push_back(value);
    }
    hostsim::PreparedCall prepared;
    std::string error;
    if (!prepared.prepare(c.callable->function, c.callable->signature, values, &error)) {
      ADD_FAILURE() << c.label << ": " << error;
      return outcome;
    }
    CallContext context{&prepared, &outcome};
    PlatformExceptionTry(
        [](void* raw) {
          auto* ctx = static_cast<CallContext*>(raw);
          ctx->call->invoke(&ctx->outcome->result);
          ctx->outcome->returned = true;
        },
        &context, &outcome.raised);
    return outcome;
  }

  // A folder item that a getter answered is the caller's: give it back.
  void GiveBack(const Callable& c, const Outcome& outcome) {
    if (outcome.returned && c.callable->signature.result == ValueType::FolderItem &&
        outcome.result.pointer) {
      host().objects().unlock(outcome.result.pointer);
    }
  }

  static bool SameResult(ValueType type, const Outcome& a, const Outcome& b) {
    if (std::memcmp(a.outputs, b.outputs, sizeof a.outputs) != 0) return false;
    switch (type) {
      case ValueType::Boolean:
        return a.result.boolean == b.result.boolean;
      case ValueType::Integer:
        return a.result.integer == b.result.integer;
      case ValueType::Double:
        return a.result.real == b.result.real;
      case ValueType::Single:
        return a.result.single == b.result.single;
      case ValueType::FolderItem:
      case ValueType::String:
        return (a.result.pointer == nullptr) == (b.result.pointer == nullptr);
      default:
        return true;
    }
  }

  // The call in a world without AppKit objects, which must send nothing and make
  // nothing: the neutral result of each function.
  Outcome Neutral(const Callable& c, const Variant& variant, const WindowSetup& setup) {
    Receivers none = Prepare(setup, false);
    const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
    Outcome neutral = Call(c, variant);
    EXPECT_TRUE(neutral.returned);
    // The application object is always there; nothing else is.
    EXPECT_EQ(none.list.size(), 1u);
    EXPECT_TRUE(c.callable->signature.result != ValueType::FolderItem ||
                neutral.result.pointer == nullptr);
    platform_control::drainAutoreleasePool();
    if (kBackend.countsObjects) {
      EXPECT_EQ(platform_control::liveObjectCount(), live);
    }
    return neutral;
  }

  // The neutral result after a caught exception.
  static Outcome AfterException(const Callable& c, Outcome neutral) {
    auto after = kBooleanAfterException.find(c.label);
    if (after != kBooleanAfterException.end()) neutral.result.boolean = after->second;
    return neutral;
  }

  // One injection point: the nth send of a selector to one receiver.
  struct Point {
    std::string receiver;
    std::string selector;
    int nth;
    std::vector<std::string> before;  // what the receiver got up to that send
  };

  std::vector<Point> PointsOf(const Receivers& receivers) {
    std::vector<Point> points;
    for (const char* selector : kAnyReceiverSelectors) {
      const size_t sends = platform_control::receiversOf(selector).size();
      for (size_t n = 1; n <= sends; ++n)
        points.push_back({kAnyReceiver, selector, static_cast<int>(n), {}});
    }
    for (const auto& [name, object] : receivers.list) {
      std::vector<std::string> sent = platform_control::selectorsSent(object);
      std::map<std::string, int> seen;
      for (size_t i = 0; i < sent.size(); ++i) {
        points.push_back({name, sent[i], ++seen[sent[i]],
                          std::vector<std::string>(sent.begin(), sent.begin() + i)});
      }
    }
    return points;
  }

  // Calls fn(callable, setup, variant, point, kind) for every cell of the matrix,
  // with the fresh window prepared, the injection armed and the neutral outcome.
  using Cell = std::function<void(const Callable&, const Variant&, const Point&, RaiseKind,
                                  const Outcome& neutral, const Receivers&)>;
  Tally ForEachCell(const std::vector<RaiseKind>& kinds, const Cell& cell) {
    Tally tally;
    for (const WindowSetup& setup : Setups()) {
      for (const Variant& variant : kVariants) {
        for (const Callable& c : callables_) {
          if (!Varies(variant, c)) continue;
          SCOPED_TRACE(c.label + " / " + setup.name + " / " + variant.name);
          const Outcome neutral = AfterException(c, Neutral(c, variant, setup));
          Receivers reference = Prepare(setup, true, &variant);
          // The call with nothing raised leaves nothing behind either: the only
          // check of a road on which no message follows a release.
          const int32_t livePlain =
              kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
          const size_t hostObjectsPlain = host().objects().liveCount();
          Outcome plain = Call(c, variant);
          EXPECT_TRUE(plain.returned);
          for (const std::string& entry : platform_control::systemLog()) {
            EXPECT_TRUE(!kBackend.answersEveryMessage && IsUnrecognisedSelectorEntry(entry))
                << entry;
          }
          for (const hostsim::HostException* e : host().raisedExceptions()) {
            EXPECT_FALSE(kBackend.answersEveryMessage) << e->reason;
          }
          // Without "REALUnlockObject" each host exception of a message this AppKit
          // lacks keeps the reference the bridge could not give back.
          const size_t kept = host().options().withheld.count("REALUnlockObject") != 0
                                  ? host().raisedExceptions().size()
                                  : 0;
          host().releaseRaisedExceptions();
          GiveBack(c, plain);
          const std::vector<Point> points = PointsOf(reference);
          for (const Point& point : points) {
            NSObjectRef receiver =
                point.receiver == kAnyReceiver
                    ? platform_control::receiversOf(point.selector).at(point.nth - 1)
                    : reference.find(point.receiver);
            if (NSObject_respondsToSelector(receiver, PlatformSelector(point.selector.c_str()))) {
              tally.answered.insert(point.selector);
            }
          }
          {
            SCOPED_TRACE("nothing raised");  // after the receivers' last use: the pool drains
            ExpectBalanced(livePlain, hostObjectsPlain + kept);
          }
          for (const Point& point : points) {
            for (RaiseKind kind : kinds) {
              SCOPED_TRACE(std::string(KindName(kind)) + " at " + point.selector + " #" +
                           std::to_string(point.nth) + " to the " + point.receiver);
              Receivers receivers = Prepare(setup, true, &variant);
              platform_control::RaiseSpec spec;
              spec.kind = kind;
              spec.reason = c.label + " at " + point.selector;
              platform_control::raiseOnSend(
                  point.receiver == kAnyReceiver ? nullptr : receivers.find(point.receiver),
                  point.selector, spec, point.nth);
              const int parts = FailedParts();
              cell(c, variant, point, kind, neutral, receivers);
              const bool failed = FailedParts() > parts;
              ++tally.cells;
              tally.failed += failed ? 1 : 0;
              ++tally.bySelector[point.selector].first;
              tally.bySelector[point.selector].second += failed ? 1 : 0;
            }
          }
        }
      }
    }
    return tally;
  }

  // What every cell must leave behind: no stand-in object made on the way still
  // alive (a raise inside autorelease included: it handed nothing over), no host
  // reference given back twice, host objects as before.
  void ExpectBalanced(int32_t liveBefore, size_t hostObjectsBefore) {
    platform_control::drainAutoreleasePool();
    if (kBackend.countsObjects) {
      EXPECT_EQ(platform_control::liveObjectCount(), liveBefore) << "objects lost or over-released";
    }
    EXPECT_EQ(host().objects().overReleases(), 0u) << "a host reference given back too often";
    EXPECT_EQ(host().objects().liveCount(), hostObjectsBefore) << "host objects lost";
  }

  std::unique_ptr<PluginUnderHost> plugin_;
  hostsim::MethodTable table_;
  std::vector<Callable> callables_;
  NSScreenRef screen_ = nullptr;
  NSWindowRef window_ = nullptr;
  hostsim::HostWindow* hostWindow_ = nullptr;
  hostsim::HostFolderItem* folder_ = nullptr;
  hostsim::HostFolderItem* missingFolder_ = nullptr;
  std::filesystem::path directory_;
  std::string file_;
  std::string missingFile_;
};

// ---- raised objects at every message ----------------------------------------

TEST_P(FaultMatrix, EveryRaisedObjectAtEveryMessage) {
  LoadRoute();
  std::set<std::string> entriesWithMessages;
  std::set<std::string> anyReceiverSelectors;
  const Tally tally = ForEachCell(
      {std::begin(kKinds), std::end(kKinds)},
      [&](const Callable& c, const Variant& variant, const Point& point, RaiseKind kind,
          const Outcome& neutral, const Receivers& receivers) {
        entriesWithMessages.insert(c.entry);
        const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
        const size_t hostObjects = host().objects().liveCount();
        const Outcome outcome = Call(c, variant);

        // Nothing more reached the receiver after the message that raised (on any
        // receiver: no later send of the selector).
        if (point.receiver == kAnyReceiver) {
          EXPECT_EQ(platform_control::receiversOf(point.selector).size(),
                    static_cast<size_t>(point.nth));
        } else {
          std::vector<std::string> sent =
              platform_control::selectorsSent(receivers.find(point.receiver));
          EXPECT_LE(sent.size(), point.before.size() + 1);
          EXPECT_EQ(std::vector<std::string>(
                        sent.begin(), sent.begin() + std::min(sent.size(), point.before.size())),
                    point.before);
        }

        const std::string reason = c.label + " at " + point.selector;
        const std::vector<std::string> log = platform_control::systemLog();
        std::vector<std::pair<std::string, int32_t>> raised;
        for (const hostsim::HostException* e : host().raisedExceptions())
          raised.push_back({e->reason, e->references});
        host().releaseRaisedExceptions();
        if (kind != RaiseKind::Foreign) {
          // Bridged: the neutral result, one log line, one host exception whose
          // reference the bridge has given back (the host holds its own).
          EXPECT_TRUE(outcome.returned);
          EXPECT_EQ(outcome.raised, nullptr);
          EXPECT_TRUE(SameResult(c.callable->signature.result, outcome, neutral))
              << "not the neutral result";
          EXPECT_EQ(log, std::vector<std::string>{"A NSInternalInconsistencyException: " + reason +
                                                  ", Info: (null)"});
          // The host's own reference is left: 0 means the bridge gave it back too.
          EXPECT_EQ(raised, (std::vector<std::pair<std::string, int32_t>>{{reason, 2 - 1}}))
              << "not one host exception holding the host's reference alone";
          GiveBack(c, outcome);
        } else {
          // Thrown on unchanged to the caller's frame: not logged, not converted.
          EXPECT_FALSE(outcome.returned);
          EXPECT_TRUE(platform_control::isForeignObject(outcome.raised));
          EXPECT_TRUE(log.empty());
          EXPECT_TRUE(raised.empty());
        }
        if (point.receiver == kAnyReceiver) anyReceiverSelectors.insert(point.selector);
        ExpectBalanced(live, hostObjects);
      });
  // The matrix reaches the features: a function of each group sends messages.
  for (const char* entry :
       {"IsResizableQVR", "GetWindowBoundsQVR", "ToolbarVisibleQVR", "IsZoomedQVR",
        "WindowProxyIconFileQVR", "MenuBarHeightQVR", "TransparencyQVR", "HasNoShadowQVR",
        "ConstrainWindowToScreenQVR", "SmoothResizeQVR", "BackingScaleFactorQVR"}) {
    EXPECT_EQ(entriesWithMessages.count(entry), 1u) << entry << " sent no message in any setup";
  }
  // ...and the folder-item conversions' messages to objects of no setup, each made
  // to raise: autorelease's cells are the only ones where a hand-over's release on
  // a raise is seen. Named here again, not taken from the list that makes them.
  EXPECT_EQ(anyReceiverSelectors, (std::set<std::string>{"autorelease", "fileURLWithPath:"}))
      << "the matrix made no raise at a message the folder-item conversions send";
  EXPECT_GT(tally.cells, 300u);
  RecordProperty("cells", static_cast<int>(tally.cells));
  if (const char* path = std::getenv("FAULT_MATRIX_COUNTS"))
    WriteTally(path, GetParam().name, tally);
}

// ---- the matrix's own checks ---------------------------------------------------

// The balance every cell ends with must fail on each kind of loss it stands for:
// a check that cannot fail would let every cell pass. Each case does one thing
// wrong between the count before and the check, which must then fail with its
// own words (and nothing else).
struct BalanceFault {
  const char* name;
  bool standinObjects;  // needs a backend that counts its objects
  const char* words;
};
const BalanceFault kBalanceFaults[] = {
    {"a stand-in object kept", true, "objects lost or over-released"},
    {"a stand-in object released once too often", true, "objects lost or over-released"},
    {"a host reference given back twice", false, "a host reference given back too often"},
    {"a host object kept", false, "host objects lost"},
};

TEST_P(FaultMatrix, ItsBalanceFailsOnEachLoss) {
  for (const BalanceFault& fault : kBalanceFaults) {
    SCOPED_TRACE(fault.name);
    if (fault.standinObjects && !kBackend.countsObjects) continue;
    LoadRoute();
    Prepare(Setups()[0], true);
    // Held from before the count, for the faults that give back what they hold.
    NSObjectRef held = NSObject_retain(PlatformAsObject(platform_control::makeString("held")));
    hostsim::HostFolderItem* gone = host().makeFolderItem(file_);
    host().objects().unlock(gone);  // its one reference back: it is gone
    platform_control::drainAutoreleasePool();
    const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
    const size_t hostObjects = host().objects().liveCount();

    NSObjectRef kept = nullptr;
    const std::string name = fault.name;
    if (name == "a stand-in object kept") {
      kept = NSObject_retain(PlatformAsObject(platform_control::makeString("kept")));
    } else if (name == "a stand-in object released once too often") {
      NSObject_release(held);
    } else if (name == "a host reference given back twice") {
      host().objects().unlock(gone);
    } else {
      host().makeFolderItem(file_);
    }
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      ExpectBalanced(live, hostObjects);
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
      failures.push_back(results.GetTestPartResult(i).message());
    ASSERT_EQ(failures.size(), 1u) << "the balance should fail once, with \"" << fault.words
                                   << "\"; it failed " << failures.size() << " times";
    EXPECT_NE(failures[0].find(fault.words), std::string::npos) << failures[0];

    if (kept != nullptr) NSObject_release(kept);
    if (name != "a stand-in object released once too often") NSObject_release(held);
    platform_control::drainAutoreleasePool();
  }
}

// ---- host entry points withheld at their call sites -------------------------

// The bridge without "RuntimeRaiseException": logged, the host object made and given
// back, no host exception, the neutral result.
TEST_P(FaultMatrix, WithoutRaiseExceptionEachBridgedExceptionIsOnlyLogged) {
  LoadRoute({"RuntimeRaiseException"});
  ForEachCell({RaiseKind::NSException}, [&](const Callable& c, const Variant& variant, const Point&,
                                            RaiseKind, const Outcome& neutral, const Receivers&) {
    const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
    const size_t hostObjects = host().objects().liveCount();
    const size_t made = host().objects().made();
    const Outcome outcome = Call(c, variant);
    EXPECT_TRUE(outcome.returned);
    EXPECT_TRUE(SameResult(c.callable->signature.result, outcome, neutral));
    EXPECT_EQ(platform_control::systemLog().size(), 1u);
    EXPECT_TRUE(host().raisedExceptions().empty());
    EXPECT_EQ(host().objects().made(), made + 1);  // the host exception object, given back
    GiveBack(c, outcome);
    ExpectBalanced(live, hostObjects);
  });
}

// Without "REALUnlockObject" the host exception is raised and its reference kept.
TEST_P(FaultMatrix, WithoutUnlockObjectTheExceptionIsRaisedAndItsReferenceKept) {
  LoadRoute({"REALUnlockObject"});
  ForEachCell({RaiseKind::NSException}, [&](const Callable& c, const Variant& variant, const Point&,
                                            RaiseKind, const Outcome& neutral, const Receivers&) {
    const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
    const size_t exceptions = host().objects().liveCount(HostObject::Kind::Exception);
    const Outcome outcome = Call(c, variant);
    EXPECT_TRUE(outcome.returned);
    EXPECT_TRUE(SameResult(c.callable->signature.result, outcome, neutral));
    EXPECT_EQ(platform_control::systemLog().size(), 1u);
    ASSERT_EQ(host().raisedExceptions().size(), 1u);
    EXPECT_EQ(host().raisedExceptions()[0]->references, 2);
    host().releaseRaisedExceptions();
    EXPECT_EQ(host().objects().liveCount(HostObject::Kind::Exception), exceptions + 1);
    EXPECT_EQ(host().objects().overReleases(), 0u);
    GiveBack(c, outcome);
    platform_control::drainAutoreleasePool();
    if (kBackend.countsObjects) {
      EXPECT_EQ(platform_control::liveObjectCount(), live);
    }
  });
}

// Without "REALGetPropValueInt" no window function finds a window: each answers what
// it answers for a host Window without an NSWindow and sends nothing.
TEST_P(FaultMatrix, WithoutPropertyReadEveryWindowFunctionAnswersAsWithoutAWindow) {
  LoadRoute();
  std::map<std::string, Outcome> neutral;
  for (const WindowSetup& setup : Setups()) {
    for (const Variant& variant : kVariants) {
      for (const Callable& c : callables_) {
        if (!Varies(variant, c)) continue;
        neutral[c.label + setup.name + variant.name] = Neutral(c, variant, setup);
      }
    }
  }
  LoadRoute({"REALGetPropValueInt"});
  size_t windowFunctions = 0;
  for (const WindowSetup& setup : Setups()) {
    for (const Variant& variant : kVariants) {
      for (const Callable& c : callables_) {
        if (!Varies(variant, c) || c.callable->signature.arguments.empty() ||
            c.callable->signature.arguments[0].type != ValueType::Window) {
          continue;
        }
        SCOPED_TRACE(c.label + " / " + setup.name + " / " + variant.name);
        ++windowFunctions;
        Receivers receivers = Prepare(setup, true, &variant);
        const NSWindowRef window = window_;
        const std::string before = platform_control::describeWindow(window);
        const Outcome outcome = Call(c, variant);
        EXPECT_TRUE(outcome.returned);
        EXPECT_TRUE(SameResult(c.callable->signature.result, outcome,
                               neutral[c.label + setup.name + variant.name]));
        for (const char* name : {"window", "toolbar", "screen"}) {
          EXPECT_TRUE(platform_control::selectorsSent(receivers.find(name)).empty()) << name;
        }
        EXPECT_EQ(platform_control::describeWindow(window), before);
      }
    }
  }
  EXPECT_GT(windowFunctions, 100u);
}

// The folder-item entry points at the represented-file accessors.
struct FolderCase {
  const char* withheld;
  const char* represented;  // the window's represented file before the call: "file", "/" or ""
  bool setter;              // the setter with the existing file, else the getter
};

TEST_P(FaultMatrix, FolderItemEntryPointsWithheldGiveNoFileEitherWay) {
  const FolderCase cases[] = {
      {"REALFSRefFromFolderItem", "", true},
      {"REALFolderItemFromParentFSRef", "file", false},
      {"FolderItemFromFSSpec", "/", false},
  };
  for (const FolderCase& fc : cases) {
    for (bool withheld : {false, true}) {
      SCOPED_TRACE(std::string(fc.withheld) + (withheld ? " withheld" : " answered"));
      LoadRoute(withheld ? std::set<std::string>{fc.withheld} : std::set<std::string>{});
      const Callable* accessor = nullptr;
      for (const Callable& c : callables_) {
        if (c.label == std::string("WindowProxyIconFileQVR ") + (fc.setter ? "set" : "get"))
          accessor = &c;
      }
      ASSERT_NE(accessor, nullptr);
      Receivers receivers = Prepare(Setups()[0], true);
      const std::string represented =
          std::string(fc.represented) == "file" ? file_ : fc.represented;
      NSWindow_setRepresentedFilename(window_, platform_control::makeString(represented));
      host().clearEvents();
      platform_control::drainAutoreleasePool();
      const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
      const size_t hostObjects = host().objects().liveCount();
      const Outcome outcome = Call(*accessor, kVariants[0]);
      ASSERT_TRUE(outcome.returned);
      if (fc.setter) {
        EXPECT_EQ(platform_control::windowState(window_).representedFilename,
                  withheld ? "" : file_);
        if (withheld) {
          EXPECT_EQ(testing_plugin::Count(host().resolverQuestions(), fc.withheld), 2u);
        }
      } else {
        EXPECT_EQ(outcome.result.pointer == nullptr, withheld);
        GiveBack(*accessor, outcome);
      }
      ExpectBalanced(live, hostObjects);
    }
  }
}

// ---- the bridge's own steps and CocoaInit's messages --------------------------

// One raise at a step of the bridge while it bridges an exception. The step's
// raise is dropped and the bridge goes on with what it had: the call returns its
// neutral result, nothing is lost, and the next call runs as if nothing happened.
struct BridgeStep {
  const char* selector;  // to any receiver: the exception, a log argument, the class
  int nth;
  const char* line;  // the log line, "" for none; NAME, REASON and INFO stand for the answers
  bool hostException;
};

// The log step: the stand-in sends description to each %@ argument; the Cocoa log
// formats through GNUstep, whose own sends are not the seam's, and its first seam
// send is the format string's.
#if defined(FAULT_MATRIX_COCOA)
const BridgeStep kLogSteps[] = {{"stringWithUTF8String:", 1, "", true}};
const std::optional<std::string> kBridgedInfo = std::nullopt;
#else
const BridgeStep kLogSteps[] = {
    {"description", 1, "", true}, {"description", 2, "", true}, {"description", 3, "", true}};
const std::optional<std::string> kBridgedInfo = "{key = value}";
#endif
const BridgeStep kBridgeSteps[] = {
    {"name", 1, "A (null): (null), Info: (null)", true},
    {"reason", 1, "A NAME: (null), Info: (null)", true},
    {"userInfo", 1, "A NAME: REASON, Info: (null)", true},
    {"respondsToSelector:", 1, "A NAME: REASON, Info: INFO", false},
    {"NewNSExceptionQVR:", 1, "A NAME: REASON, Info: INFO", false},
};

std::string Filled(std::string line, const platform_control::RaiseSpec& spec) {
  const std::pair<std::string, std::string> fields[] = {
      {"NAME", spec.name}, {"REASON", spec.reason}, {"INFO", spec.userInfo.value_or("(null)")}};
  for (const auto& [field, value] : fields) {
    const size_t at = line.find(field);
    if (at != std::string::npos) line.replace(at, field.size(), value);
  }
  return line;
}

TEST_P(FaultMatrix, ARaiseAtAStepOfTheBridgeIsDroppedAndTheBridgeGoesOn) {
  std::vector<BridgeStep> steps(std::begin(kBridgeSteps), std::end(kBridgeSteps));
  steps.insert(steps.begin() + 3, std::begin(kLogSteps), std::end(kLogSteps));
  for (const BridgeStep& step : steps) {
    SCOPED_TRACE(std::string("a raise at ") + step.selector + " #" + std::to_string(step.nth) +
                 " while bridging");
    LoadRoute();
    const Callable* getter = nullptr;
    for (const Callable& c : callables_) {
      if (c.label == "IsResizableQVR get") getter = &c;
    }
    ASSERT_NE(getter, nullptr);
    Prepare(Setups()[0], true);
    ASSERT_EQ(Call(*getter, kVariants[0]).result.boolean, 1);  // CocoaInit has succeeded
    Prepare(Setups()[0], true);
    host().clearEvents();
    const int32_t live = kBackend.countsObjects ? platform_control::liveObjectCount() : 0;
    const size_t hostObjects = host().objects().liveCount();

    platform_control::RaiseSpec bridged;
    bridged.name = "NSRangeException";
    bridged.reason = "bridged";
    bridged.userInfo = kBridgedInfo;
    platform_control::raiseOnSend(window_, "styleMask", bridged);
    platform_control::RaiseSpec atStep;
    atStep.reason = std::string("at the bridge's ") + step.selector;
    platform_control::raiseOnSend(nullptr, step.selector, atStep, step.nth);
    const Outcome outcome = Call(*getter, kVariants[0]);

    EXPECT_TRUE(platform_control::armedInjections().empty()) << "the raise did not fire";
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(outcome.raised, nullptr);
    EXPECT_EQ(outcome.result.boolean, 0);
    const std::string line = Filled(step.line, bridged);
    EXPECT_EQ(platform_control::systemLog(),
              line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
    using Raised = std::vector<std::pair<std::string, int32_t>>;
    Raised raised;
    for (const hostsim::HostException* e : host().raisedExceptions())
      raised.push_back({e->reason, e->references});
    const Raised expected = step.hostException ? Raised{{"bridged", 1}} : Raised{};
    EXPECT_EQ(raised, expected);
    host().releaseRaisedExceptions();
    ExpectBalanced(live, hostObjects);

    // The program goes on: the next call answers as usual and reports nothing.
    Prepare(Setups()[0], true);
    EXPECT_EQ(Call(*getter, kVariants[0]).result.boolean, 1);
    EXPECT_TRUE(platform_control::systemLog().empty());
    EXPECT_TRUE(host().raisedExceptions().empty());
  }
}

// CocoaInit's messages, each made to raise at its first send after a fresh load, in
// every function that runs CocoaInit. Where CocoaInit runs at the head of the guard,
// before its frame, the raise reaches the caller unbridged, as any exception
// raised outside a guard does; where it runs inside the frame, in the window
// lookup (the style-mask setters, which send setStyleMask:, and the transparency
// functions), it is bridged.
struct InitMessage {
  const char* selector;  // to the NSException class
  int nth;               // within the call
};
const InitMessage kInitMessages[] = {{"respondsToSelector:", 1},
                                     {"GetInstancesDictionaryQVR", 1},
                                     {"respondsToSelector:", 2},
                                     {"PrepareNSExceptionQVR", 1}};
const std::set<std::string> kTransparency = {"TransparencyQVR get", "TransparencyQVR set",
                                             "SetTransparencyQVR get", "ClearTransparencyQVR get",
                                             "MakeTransparentQVR get"};

TEST_P(FaultMatrix, ARaiseInCocoaInitIsBridgedOnlyInsideTheFrame) {
  LoadRoute();
  const size_t count = callables_.size();
  size_t bridged = 0;
  size_t unbridged = 0;
  size_t transparencyRun = 0;
  for (size_t index = 0; index < count; ++index) {
    LoadRoute();  // CocoaInit afresh
    const Callable& c = callables_[index];
    SCOPED_TRACE(c.label);
    std::vector<Outcome> outcomes;
    std::vector<std::string>
        raisedReasons;  // of what reached the caller, read before the pool drains
    std::vector<std::vector<std::string>> logs;
    std::vector<size_t> hostExceptions;
    for (const InitMessage& message : kInitMessages) {
      Prepare(Setups()[0], true);
      platform_control::RaiseSpec spec;
      spec.reason = c.label + " at " + message.selector;
      platform_control::raiseOnSend(nullptr, message.selector, spec, message.nth);
      outcomes.push_back(Call(c, kVariants[0]));
      raisedReasons.push_back(platform_control::exceptionReason(outcomes.back().raised));
      const bool fired = platform_control::armedInjections().empty();
      logs.push_back(platform_control::systemLog());
      hostExceptions.push_back(host().raisedExceptions().size());
      host().releaseRaisedExceptions();
      GiveBack(c, outcomes.back());
      if (!fired) break;  // the function runs no CocoaInit
    }
    if (outcomes.size() < std::size(kInitMessages)) {
      // Runs no CocoaInit at all: then it sends nothing.
      EXPECT_EQ(outcomes.size(), 1u) << "CocoaInit stopped half-way";
      EXPECT_TRUE(outcomes[0].returned);
      EXPECT_TRUE(platform_control::receiversOf("respondsToSelector:").empty());
      continue;
    }
    Receivers receivers = Prepare(Setups()[0], true);
    const Outcome plain = Call(c, kVariants[0]);
    EXPECT_TRUE(plain.returned);
    GiveBack(c, plain);
    host().releaseRaisedExceptions();
    std::vector<std::string> sent = platform_control::selectorsSent(receivers.find("window"));
    const bool insideFrame = kTransparency.count(c.label) != 0 ||
                             std::count(sent.begin(), sent.end(), "setStyleMask:") != 0;
    (insideFrame ? bridged : unbridged) += 1;
    transparencyRun += kTransparency.count(c.label);
    for (size_t i = 0; i < outcomes.size(); ++i) {
      SCOPED_TRACE(std::string("a raise at ") + kInitMessages[i].selector + " #" +
                   std::to_string(kInitMessages[i].nth));
      const std::string reason = c.label + " at " + kInitMessages[i].selector;
      if (insideFrame) {
        EXPECT_TRUE(outcomes[i].returned);
        EXPECT_EQ(logs[i], std::vector<std::string>{
                               "A NSInternalInconsistencyException: " + reason + ", Info: (null)"});
        EXPECT_EQ(hostExceptions[i], 1u);
      } else {
        EXPECT_FALSE(outcomes[i].returned);
        EXPECT_NE(outcomes[i].raised, nullptr);
        EXPECT_EQ(raisedReasons[i], reason);
        EXPECT_TRUE(logs[i].empty());
        EXPECT_EQ(hostExceptions[i], 0u);
      }
    }
    platform_control::drainAutoreleasePool();
    EXPECT_EQ(host().objects().overReleases(), 0u);
  }
  // Both outcomes are had: every transparency function and the style-mask setters,
  // and the other functions that send messages.
  EXPECT_EQ(transparencyRun, kTransparency.size());
  EXPECT_GT(bridged, kTransparency.size());
  EXPECT_GT(unbridged, 30u);
  RecordProperty("bridged", static_cast<int>(bridged));
  RecordProperty("unbridged", static_cast<int>(unbridged));
}

INSTANTIATE_TEST_SUITE_P(Routes, FaultMatrix,
                         ::testing::Values(testing_plugin::kClassExtensionRoute,
                                           testing_plugin::kModuleRoute),
                         testing_plugin::RouteName);

// ---- the start-up entry points withheld -------------------------------------

struct Counts {
  std::string route;
  int32_t recordVersion;
  size_t classes, modules, methods;
  bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* os) {
  *os << "route " << c.route << ", record version " << c.recordVersion << ", " << c.classes
      << " classes, " << c.modules << " modules, " << c.methods << " methods";
}

Counts CountsOf(const hostsim::Registration& r) {
  return {r.route, r.recordVersion, r.classes.size(), r.modules.size(), r.methods.size()};
}

struct StartupCase {
  const char* withheld;
  double hostVersion;
  Counts expected;   // what the host holds afterwards
  size_t questions;  // how often the resolver was asked for the withheld name
};

void PrintTo(const StartupCase& c, std::ostream* os) {
  *os << c.withheld << " withheld, host " << c.hostVersion << ": "
      << testing::PrintToString(c.expected) << ", asked " << c.questions << " times";
}

class StartupFallback : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupFallback, StartUpCompletesWithoutTheEntryPoint) {
  const StartupCase& sc = GetParam();
  hostsim::HostOptions options;
  options.version = sc.hostVersion;
  options.withheld = {sc.withheld};
  PluginUnderHost plugin(options);
  ASSERT_TRUE(plugin.loaded());
  EXPECT_EQ(CountsOf(plugin.host().registration()), sc.expected);
  EXPECT_EQ(testing_plugin::Count(plugin.host().resolverQuestions(), sc.withheld), sc.questions);
}

// Without "REALGetRBVersion" the host version stays 0 at load: the same start-up as
// for a host that answers 0.
TEST(StartupFallbackVersion, WithoutTheVersionStartUpIsThatOfVersionZero) {
  hostsim::HostOptions zero;
  zero.version = 0.0;
  Counts atZero;
  {
    PluginUnderHost plugin(zero);
    atZero = CountsOf(plugin.host().registration());
  }
  hostsim::HostOptions withheld;
  withheld.version = 2013.04;
  withheld.withheld = {"REALGetRBVersion"};
  PluginUnderHost plugin(withheld);
  EXPECT_EQ(CountsOf(plugin.host().registration()), atZero);
  EXPECT_EQ(atZero.route, "class-extension");
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, StartupFallback,
    ::testing::Values(
        StartupCase{"RegisterPluginVersion", 2013.04, {"module", -1, 0, 2, 0}, 1},
        StartupCase{"RegisterPluginVersion", 2012.5, {"class-extension", -1, 1, 0, 5}, 1},
        StartupCase{"PluginRegisterModule", 2013.04, {"none", 13, 0, 0, 0}, 2},
        StartupCase{"PluginRegisterClassExtension", 2012.5, {"class-extension", 10, 0, 0, 5}, 1},
        StartupCase{"PluginRegisterMethod", 2012.5, {"class-extension", 10, 1, 0, 0}, 5}),
    [](const ::testing::TestParamInfo<StartupCase>& info) {
      return std::string(info.param.withheld) + "_" +
             (info.param.hostVersion >= 2013 ? "module" : "class");
    });

}  // namespace
