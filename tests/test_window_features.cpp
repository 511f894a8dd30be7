// The window features through the functions the host registered, on both routes:
// frame, smooth resize, window state, the application-wide entries, the style-mask,
// backed and fixed attributes, the toolbar and transparency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "plugin_under_host.h"
#include "table_facts.h"

namespace {

using testing_plugin::CallsNamed;
using testing_plugin::Count;
using testing_plugin::PluginUnderHost;
using testing_plugin::Route;

typedef REALwindowStruct* W;
typedef char (*Getter)(W);
typedef void (*Setter)(W, char);

// Compares the floats exactly, with no tolerance, so the rectangles in the case tables need values
// that a float holds exactly or that round the same way.
bool SameRect(const PlatformRect& a, const PlatformRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Text(const PlatformRect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
         "," + std::to_string(r.height) + ")";
}

// Base of the parameterised suites below. The parameter is the registration route, so each TEST_P
// body runs once per route against its own plugin and host, and no window, log or exception count
// held by the host carries over between tests.
class Feature : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    plugin_ = std::make_unique<PluginUnderHost>(testing_plugin::OptionsFor(GetParam()));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use plugin()
    // without checking it again.
    ASSERT_TRUE(plugin_->loaded());
    // Checks the route really taken. Without this, a plugin that took the same route under both
    // options would pass the suites twice and leave the other route untested.
    ASSERT_EQ(plugin_->host().registration().route, GetParam().expected);
  }
  void TearDown() override {
    // Must come before the reset, since the host and its counters are reached through plugin_. It
    // puts a reference-count check at the end of each test, whatever the test itself was about.
    EXPECT_EQ(plugin_->host().objects().overReleases(), 0u);
    plugin_.reset();
  }

  PluginUnderHost& plugin() { return *plugin_; }
  // The caller names the C signature. Fn has to match the registered function in parameters and
  // result, because the call goes straight through the pointer.
  template <typename Fn>
  Fn fn(const std::string& name) {
    return plugin_->function<Fn>(name);
  }
  Getter get(const std::string& name) { return fn<Getter>(name); }
  // A property's getter and setter share one registered name, so the name alone finds the getter
  // and the setter needs its own lookup. The Setter type here takes a char; properties of another
  // type call plugin().setter with their own signature.
  Setter set(const std::string& name) { return plugin_->setter<Setter>(name); }

  // A stand-in window and its host Window; the message log starts empty.
  NSWindowRef nsWindow(const platform_control::WindowConfig& config = {}) {
    return platform_control::makeWindow(config);
  }
  W window(NSWindowRef ns) { return plugin_->window(ns); }
  // A host Window with no NSWindow behind it, for checking the neutral result of each entry.
  W noWindow() { return plugin_->window(nullptr, "no NSWindow"); }

  template <typename Ref>
  void raiseOn(Ref target, const char* selector) {
    // Arms the target so that sending this selector raises. The default RaiseSpec is used up by
    // one send: WindowState.ExceptionMakesTheGetterReadFalse reads 0 and then, on the next call,
    // the true value. Arm it directly before the call under test, or an earlier send of the same
    // selector takes the exception.
    platform_control::raiseOnSend(target, selector, platform_control::RaiseSpec{});
  }
  // Exactly the bridged exceptions so far, each logged once and raised once; the
  // host's references are then given back.
  void expectBridged(size_t count) {
    EXPECT_EQ(platform_control::systemLog().size(), count);
    EXPECT_EQ(plugin_->host().raisedExceptions().size(), count);
    // The references have to be given back before the live count is taken; an exception object
    // still alive after that was retained once too often.
    plugin_->host().releaseRaisedExceptions();
    EXPECT_EQ(plugin_->host().objects().liveCount(hostsim::HostObject::Kind::Exception), 0u);
    // Empties the log so that the next check starts from zero. That is why tests with several
    // exceptions pass 1 each time and not a running total.
    platform_control::clearSystemLog();
  }
  template <typename Ref>
  platform_control::Message lastMessage(Ref object) {
    // Calling back() on an empty vector is undefined, so an empty log yields the selector "(none)"
    // instead, which matches no expected selector and shows up readably in the failure.
    auto log = platform_control::messageLog(object);
    return log.empty() ? platform_control::Message{"(none)", ""} : log.back();
  }

 private:
  std::unique_ptr<PluginUnderHost> plugin_;
};

// Each suite needs this line after its class: a TEST_P suite that is never instantiated runs none
// of its tests. RouteName supplies the suffix that tells the two runs apart.
#define ROUTES(suite)                                                                        \
  INSTANTIATE_TEST_SUITE_P(                                                                  \
      Routes, suite,                                                                         \
      ::testing::Values(testing_plugin::kClassExtensionRoute, testing_plugin::kModuleRoute), \
      testing_plugin::RouteName)

// ======================= Style-mask attributes =======================

struct StyleCase {
  const char* property;
  PlatformUInteger bit;
  // True when the property holds while the bit is clear, as with HasNoTitleBarQVR, which reads 1
  // when bit 0x0001 is absent.
  bool inverted;
};

// The bits as AppKit numbers them, spelled out here and not taken from the S rows,
// so that a wrong bit in a row shows; one case for each S row
// (StyleCases.EveryStyleRowHasItsCase).
const StyleCase kStyleCases[] = {
    {"HasNoTitleBarQVR", 0x0001, true},   {"HasCloseBoxQVR", 0x0002, false},
    {"HasCollapseBoxQVR", 0x0004, false}, {"IsResizableQVR", 0x0008, false},
    {"IsMetalWindowQVR", 0x0100, false},  {"UnifiedTitleAndToolbarQVR", 0x1000, false},
};

// The name a declaration gives its entry.
std::string DeclaredName(const char* declaration) {
  // Cuts at the first space or opening parenthesis, so "Y as Boolean" gives "Y". With neither
  // present find_first_of returns npos and the whole text is the name.
  const std::string text = declaration;
  return text.substr(0, text.find_first_of(" ("));
}

// The S rows as the compiler reads them.
struct StyleRow {
  std::string property;
  PlatformUInteger bit;
  bool inverted;
};
// Turns each S row into one initialiser, whose trailing comma separates it from the next. A row
// writes its sense as a bare enumerator, which the macro qualifies with PluginSense. The getter
// and setter arguments are dropped, since the tests reach the functions by registered name.
#define S(declaration, getter, setter, bit, sense) \
  {DeclaredName(declaration), bit, PluginSense::sense == PluginSense::kInverted},
const StyleRow kStyleRows[] = {
#include "plugin/window_entries.def"
};

// A new S row needs its case, whose bit and sense are written anew from AppKit's
// numbering; a case of no S row is one left behind.
TEST(StyleCases, EveryStyleRowHasItsCase) {
  for (const StyleRow& row : kStyleRows) {
    const StyleCase* found = nullptr;
    // Keeps the previous match when this case is another property, so found stays null only if no
    // case matches. If a property had two cases, the later one would be compared.
    for (const StyleCase& c : kStyleCases) found = row.property == c.property ? &c : found;
    if (found == nullptr) {
      ADD_FAILURE() << row.property << " is an S row of plugin/window_entries.def without its case "
                    << "in kStyleCases (tests/test_window_features.cpp): add it, with its bit as "
                       "AppKit numbers it";
      // The failure above is not fatal, so the loop goes on and one run reports each row without a
      // case; skipping the rest of this pass keeps the null pointer from being read.
      continue;
    }
    EXPECT_EQ(row.bit, found->bit)
        << "the S row of " << row.property << " has another bit than its case in kStyleCases";
    EXPECT_EQ(row.inverted, found->inverted)
        << "the S row of " << row.property << " has another sense than its case in kStyleCases";
  }
  // The opposite direction: the loop above cannot notice a case whose row was removed or renamed,
  // because it only walks the rows.
  for (const StyleCase& c : kStyleCases) {
    bool isRow = false;
    for (const StyleRow& row : kStyleRows) isRow = isRow || row.property == c.property;
    EXPECT_TRUE(isRow) << c.property << " has a case in kStyleCases "
                       << "(tests/test_window_features.cpp) but is no S row of "
                          "plugin/window_entries.def";
  }
}

class StyleMask : public Feature {};

TEST_P(StyleMask, GetterReadsOnlyItsOwnBit) {
  for (const StyleCase& c : kStyleCases) {
    // The loops put many cases into one test, so the trace names the property in a failure message
    // that would otherwise show only two numbers.
    SCOPED_TRACE(c.property);
    platform_control::WindowConfig others;
    // Sets all bits but the tested one, and the second mask sets that bit alone. For
    // HasCloseBoxQVR (bit 0x0002) the first must read 0 and the second 1; a getter that looked at
    // a neighbouring bit would fail one of them. The inverted property swaps the two answers.
    others.styleMask = ~c.bit;
    platform_control::WindowConfig only;
    only.styleMask = c.bit;
    EXPECT_EQ(get(c.property)(window(nsWindow(others))), c.inverted ? 1 : 0);
    EXPECT_EQ(get(c.property)(window(nsWindow(only))), c.inverted ? 0 : 1);
  }
}

TEST_P(StyleMask, SetterChangesOnlyItsOwnBitAndAnyNonzeroByteIsTrue) {
  // The two bases are complements in their 32 bits, so each tested bit starts set in one and clear
  // in the other. Both turning it on and leaving it on are covered, and likewise for off.
  const PlatformUInteger bases[] = {0xA0004A55u, 0x5FFFB5AAu};  // uncovered bits included
  // 0xFF is negative where char is signed and 2 is not 1, so a setter testing for value > 0 or
  // value == 1 would fail here.
  const char values[] = {1, 2, static_cast<char>(0xFF), 0};
  for (const StyleCase& c : kStyleCases) {
    for (PlatformUInteger base : bases) {
      for (char value : values) {
        SCOPED_TRACE(std::string(c.property) + " value " + std::to_string(int(value)) + " base " +
                     std::to_string(base));
        platform_control::WindowConfig config;
        config.styleMask = base;
        NSWindowRef ns = nsWindow(config);
        set(c.property)(window(ns), value);
        // The host's value is turned into the wanted state of the bit. For HasNoTitleBarQVR with
        // value 2 the bit must be off, so base 0xA0004A55 becomes 0xA0004A54; with value 0 it must
        // be on and the base stays as it is.
        const bool on = c.inverted ? value == 0 : value != 0;
        const PlatformUInteger expected = on ? (base | c.bit) : (base & ~c.bit);
        EXPECT_EQ(platform_control::windowState(ns).styleMask, expected);
        // The getter answers exactly 1 for a true property, even when the byte that set it was 2
        // or 0xFF.
        EXPECT_EQ(get(c.property)(window(ns)), value != 0 ? 1 : 0);
      }
    }
  }
}

TEST_P(StyleMask, SendsSetStyleMaskEvenWhenUnchanged) {
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(c.property);
    platform_control::WindowConfig config;
    config.styleMask = kPlatformStyleMaskStandard;
    NSWindowRef ns = nsWindow(config);
    W w = window(ns);
    const char current = get(c.property)(w);
    // Reading the current value has itself sent styleMask, so the log is cleared to leave only
    // what the setter sends.
    platform_control::clearMessageLog(ns);
    set(c.property)(w, current);
    // The setter reads the mask, changes one bit and writes it all back. Writing the present value
    // gives the same mask, 0xF, and the write must still go out.
    EXPECT_EQ(platform_control::selectorsSent(ns),
              (std::vector<std::string>{"styleMask", "setStyleMask:"}));
    EXPECT_EQ(lastMessage(ns).arguments, "0xF");
  }
}

TEST_P(StyleMask, NoTitleBarClearsAndRestoresTheTitledBit) {
  NSWindowRef ns = nsWindow();  // the standard mask
  W w = window(ns);
  set("HasNoTitleBarQVR")(w, 1);
  // The standard mask 0x000F without the titled bit 0x0001 leaves 0x000E.
  EXPECT_EQ(platform_control::windowState(ns).styleMask, 0x000Eu);
  set("HasNoTitleBarQVR")(w, 0);
  EXPECT_EQ(platform_control::windowState(ns).styleMask,
            PlatformUInteger{kPlatformStyleMaskStandard});
}

TEST_P(StyleMask, WithoutAWindowOnlyTheInvertedPropertyReadsTrue) {
  W w = noWindow();
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(c.property);
    // The answers are those of an empty mask: a clear bit reads 0, and for the inverted property a
    // clear bit means 1.
    EXPECT_EQ(get(c.property)(w), c.inverted ? 1 : 0);
    set(c.property)(w, 1);
  }
  EXPECT_TRUE(platform_control::systemLog().empty());
}

TEST_P(StyleMask, ExceptionGivesTheNeutralResultAndLeavesTheMask) {
  for (const StyleCase& c : kStyleCases) {
    SCOPED_TRACE(c.property);
    NSWindowRef ns = nsWindow();
    W w = window(ns);
    // Worked out before anything is armed, since this getter call would otherwise use up the
    // exception. Writing the opposite of the present value matters: if the write did get through,
    // the mask would differ from the standard one checked below.
    const char flipped = get(c.property)(w) != 0 ? 0 : 1;
    raiseOn(ns, "styleMask");
    EXPECT_EQ(get(c.property)(w), c.inverted ? 1 : 0);
    expectBridged(1);
    // Only the write is armed, so the setter's read of styleMask succeeds and the exception
    // arrives in the second of its two messages.
    raiseOn(ns, "setStyleMask:");
    set(c.property)(w, flipped);
    expectBridged(1);
    EXPECT_EQ(platform_control::windowState(ns).styleMask,
              PlatformUInteger{kPlatformStyleMaskStandard});
  }
}

ROUTES(StyleMask);

// ======================= Backed attributes =======================

struct BackedCase {
  std::string property;
  const char* getMessage;
  const char* setMessage;
  // This is the function the row names as getMessage, called directly. It checks the window's
  // setting without going through the plugin's getter, which is itself under test.
  PlatformBOOL (*setting)(NSWindowRef);  // reads the setting through the seam
  bool inverted;
};

// One case for each B row of plugin/window_entries.def, from the row itself.
#define B(declaration, getter, setter, getMessage, setMessage, sense)                       \
  {DeclaredName(declaration), kSelectorOf<getMessage>, kSelectorOf<setMessage>, getMessage, \
   PluginSense::sense == PluginSense::kInverted},
// Both the selector names and the seam function come from the row, so these tests check that the
// registered functions agree with their row. A new B row is covered without any edit here.
const BackedCase kBackedCases[] = {
#include "plugin/window_entries.def"
};

class BackedAttribute : public Feature {};

TEST_P(BackedAttribute, SetterSendsItsArgumentAndGetterReadsItBack) {
  const char values[] = {1, 0, 2, static_cast<char>(0xFF), 0};
  for (const BackedCase& c : kBackedCases) {
    NSWindowRef ns = nsWindow();
    W w = window(ns);
    // One window takes all the values in turn. For 0xFF a direct setting must log the argument
    // "-1", the byte read as a signed char, while the inverted one logs "0"; for 0 they log "0"
    // and "1".
    for (char value : values) {
      SCOPED_TRACE(c.property + " value " + std::to_string(int(value)));
      platform_control::clearMessageLog(ns);
      set(c.property)(w, value);
      // Direct settings get the host's byte as it came; the inverted one exactly 0 or 1.
      const std::string argument = c.inverted
                                       ? (value != 0 ? "0" : "1")
                                       : std::to_string(int(static_cast<signed char>(value)));
      // Exactly one message: unlike the style-mask setters, these do not read the present setting
      // first.
      EXPECT_EQ(platform_control::messageLog(ns).size(), 1u);
      EXPECT_EQ(lastMessage(ns).selector, c.setMessage);
      EXPECT_EQ(lastMessage(ns).arguments, argument);
      EXPECT_EQ(c.setting(ns) != 0, c.inverted ? value == 0 : value != 0);
      EXPECT_EQ(get(c.property)(w), value != 0 ? 1 : 0);
      // The log is not cleared between the setter and the getter, so the last entry has changed
      // from setMessage to getMessage, which shows that the getter asks the window each time and
      // keeps no copy.
      EXPECT_EQ(lastMessage(ns).selector, c.getMessage);
    }
  }
}

TEST_P(BackedAttribute, WithoutAWindowOnlyNoShadowReadsTrue) {
  W w = noWindow();
  for (const BackedCase& c : kBackedCases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(get(c.property)(w), c.inverted ? 1 : 0);
    set(c.property)(w, 1);
  }
}

TEST_P(BackedAttribute, ExceptionMakesEveryGetterReadFalse) {
  for (const BackedCase& c : kBackedCases) {
    SCOPED_TRACE(c.property);
    NSWindowRef ns = nsWindow();
    W w = window(ns);
    raiseOn(ns, c.getMessage);
    // The result is 0 for the inverted property too. That differs from the call without a window,
    // where it reads 1, and from the inverted style-mask property, which reads 1 after an
    // exception. The inversion must therefore not be applied to the result of a failed read.
    EXPECT_EQ(get(c.property)(w), 0);
    expectBridged(1);
    raiseOn(ns, c.setMessage);
    set(c.property)(w, 1);
    expectBridged(1);
  }
}

ROUTES(BackedAttribute);

// ======================= Fixed attributes =======================

// One case for each F row of plugin/window_entries.def, from the row itself: what
// the fixed functions do is tested here; which entries are fixed is pinned by the
// reference's table of fixed attributes (docs/reference/descriptions.toml), whose
// generator checks that each reads False and sends nothing (reference.current).
#define F(declaration, getter, setter) DeclaredName(declaration),
// The macro keeps only the name of each F row, so a new fixed entry is tested as soon as its row
// exists.
const std::string kFixedProperties[] = {
#include "plugin/window_entries.def"
};

class FixedAttribute : public Feature {};

TEST_P(FixedAttribute, ReadsFalseAfterBeingSetAndTouchesNothing) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  W none = noWindow();
  // Drops the events recorded up to this point, so that the check at the end sees only what the
  // fixed functions caused.
  plugin().host().clearEvents();
  for (const std::string& property : kFixedProperties) {
    SCOPED_TRACE(property);
    for (W target : {w, none}) {
      set(property)(target, 1);
      EXPECT_EQ(get(property)(target), 0);
    }
  }
  EXPECT_TRUE(platform_control::selectorsSent(ns).empty());
  EXPECT_TRUE(platform_control::selectorsSent(platform_control::exceptionClass())
                  .empty());  // no guard entered
  EXPECT_TRUE(plugin().host().events().empty());
}

TEST_P(FixedAttribute, ContentBorderThicknessAnswersFalseForAnyArguments) {
  typedef char (*Border)(W, double, double, double, double);
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  // Zero, ordinary, negative and huge thicknesses: the result must not depend on the arguments,
  // whatever their sign or size.
  const double cases[][4] = {
      {0, 0, 0, 0}, {1, 2, 3, 4}, {-5, -1e9, -0.5, -3}, {1e300, 1e300, 1e300, 1e300}};
  for (const auto& t : cases)
    EXPECT_EQ(fn<Border>("SetContentBorderThicknessQVR")(w, t[0], t[1], t[2], t[3]), 0);
  EXPECT_TRUE(platform_control::selectorsSent(ns).empty());
}

ROUTES(FixedAttribute);

// ======================= Window frame =======================

typedef int32_t (*GetBounds)(W, int32_t*, int32_t*, int32_t*, int32_t*);
typedef int32_t (*SetBounds)(W, int32_t, int32_t, int32_t, int32_t);
typedef void (*Constrain)(W, char);
typedef double (*ScaleFactor)(W);

class Frame : public Feature {
 protected:
  // Fills out in the order x, y, width, height and returns the function's status, which the tests
  // below expect to be 0 on success and -1 without a window or after an exception.
  int32_t bounds(W w, int32_t out[4]) {
    return fn<GetBounds>("GetWindowBoundsQVR")(w, &out[0], &out[1], &out[2], &out[3]);
  }
};

TEST_P(Frame, BoundsAreTheFrameTruncatedTowardZero) {
  struct Case {
    PlatformRect frame;
    int32_t expected[4];
  };
  // Truncation differs from rounding down only below zero: -10.75 gives -10 and not -11, and -1.99
  // gives -1. Above zero it differs from rounding to nearest, so 99.9 gives 99.
  const Case cases[] = {
      {{100, 200, 500, 400}, {100, 200, 500, 400}},
      {{-10.75f, 22.75f, 640.5f, 99.9f}, {-10, 22, 640, 99}},
      {{-0.5f, -1.99f, 0.25f, 0}, {0, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.frame));
    platform_control::WindowConfig config;
    config.frame = c.frame;
    // The filler 7 occurs in none of the expected results, so an element the function failed to
    // write is noticed.
    int32_t out[4] = {7, 7, 7, 7};
    EXPECT_EQ(bounds(window(nsWindow(config)), out), 0);
    EXPECT_EQ(std::vector<int32_t>(out, out + 4), std::vector<int32_t>(c.expected, c.expected + 4));
  }
}

TEST_P(Frame, SetBoundsSendsTheWholeFrameAndReadsBack) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  EXPECT_EQ(fn<SetBounds>("SetWindowBoundsQVR")(w, 100, 200, 500, 400), 0);
  EXPECT_EQ(lastMessage(ns).selector, "setFrame:display:");
  EXPECT_EQ(lastMessage(ns).arguments, "(100,200,500,400) 1");
  int32_t out[4];
  EXPECT_EQ(bounds(w, out), 0);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{100, 200, 500, 400}));
  // Not validated, and integers become the nearest single.
  EXPECT_EQ(fn<SetBounds>("SetWindowBoundsQVR")(w, -3, 16777217, 0, -20), 0);
  // 16777217 is 2^24 + 1, the first whole number a single cannot hold, and becomes 16777216. The
  // zero width and the negative height reach the window unchanged.
  EXPECT_TRUE(SameRect(platform_control::windowState(ns).frame, {-3, 16777216.0f, 0, -20}));
}

TEST_P(Frame, WithoutAWindowBoundsAreZeroAndMinusOne) {
  W w = noWindow();
  // The four outputs must be overwritten with zeros even though the call fails, so a host that
  // ignores the -1 does not go on with leftover values.
  int32_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(bounds(w, out), -1);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(fn<SetBounds>("SetWindowBoundsQVR")(w, 1, 2, 3, 4), -1);
  fn<Constrain>("ConstrainWindowToScreenQVR")(w, 1);
  EXPECT_EQ(fn<ScaleFactor>("BackingScaleFactorQVR")(w), 1.0);
}

TEST_P(Frame, ExceptionGivesTheNeutralResults) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  int32_t out[4] = {9, 9, 9, 9};
  raiseOn(ns, "frame");
  EXPECT_EQ(bounds(w, out), -1);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  expectBridged(1);
  raiseOn(ns, "setFrame:display:");
  EXPECT_EQ(fn<SetBounds>("SetWindowBoundsQVR")(w, 1, 2, 3, 4), -1);
  expectBridged(1);
  platform_control::WindowConfig retina;
  // A factor of 2 makes the neutral 1.0 below distinguishable from the window's real value.
  retina.backingScaleFactor = 2.0f;
  NSWindowRef high = nsWindow(retina);
  raiseOn(high, "backingScaleFactor");
  EXPECT_EQ(fn<ScaleFactor>("BackingScaleFactorQVR")(window(high)), 1.0);
  expectBridged(1);
  NSScreenRef screen = platform_control::makeScreen({});
  platform_control::WindowConfig onScreen;
  onScreen.screen = screen;
  NSWindowRef placed = nsWindow(onScreen);
  // The exception is raised on the screen and not on the window, part-way through the calculation.
  // No setFrame message may follow, or the window would be moved to a half-computed place.
  raiseOn(screen, "visibleFrame");
  fn<Constrain>("ConstrainWindowToScreenQVR")(window(placed), 1);
  expectBridged(1);
  EXPECT_EQ(Count(platform_control::selectorsSent(placed), "setFrame:display:animate:"), 0u);
}

TEST_P(Frame, ConstrainPullsTheFrameIntoTheVisibleFrame) {
  struct Case {
    PlatformRect frame;
    PlatformRect expected;
  };
  // The visible frame set below spans 0 to 900 across and 40 to 740 upwards. A frame at x 500 and
  // 600 wide ends at 1100, so it moves to 900 - 600 = 300. One 950 wide cannot fit: aligning its
  // right edge gives 900 - 950 = -50, and that is kept although the left edge is then outside. In
  // the same way a height of 800 gives 740 - 800 = -60. The right and top corrections must
  // therefore be the last ones applied.
  const Case cases[] = {
      {{-50, 100, 600, 400}, {0, 100, 600, 400}},     // left edge
      {{-0.5f, 39.5f, 600, 400}, {0, 40, 600, 400}},  // just outside, below one point
      {{100, 10, 600, 400}, {100, 40, 600, 400}},     // bottom edge
      {{500, 100, 600, 400}, {300, 100, 600, 400}},   // right edge
      {{100, 500, 600, 400}, {100, 340, 600, 400}},   // top edge
      {{100, 100, 950, 400}, {-50, 100, 950, 400}},   // wider: the right edge wins
      {{100, 10, 600, 800}, {100, -60, 600, 800}},    // taller: the top edge wins
      {{0, 40, 900, 700}, {0, 40, 900, 700}},         // on the edges: left alone, still sent
      {{100, 100, 600, 400}, {100, 100, 600, 400}},   // inside: still sent
  };
  platform_control::ScreenConfig screenConfig;
  screenConfig.visibleFrame = {0, 40, 900, 700};
  NSScreenRef screen = platform_control::makeScreen(screenConfig);
  for (const Case& c : cases) {
    // The host's Boolean byte goes on as it is, whatever it holds.
    for (signed char animate : {1, 0, 2, -1}) {
      SCOPED_TRACE(Text(c.frame) + " animate " + std::to_string(int(animate)));
      platform_control::WindowConfig config;
      config.frame = c.frame;
      config.screen = screen;
      NSWindowRef ns = nsWindow(config);
      fn<Constrain>("ConstrainWindowToScreenQVR")(window(ns), static_cast<char>(animate));
      EXPECT_EQ(Count(platform_control::selectorsSent(ns), "setFrame:display:animate:"), 1u);
      // Cuts the logged arguments at the end of the rectangle, leaving the display and animate
      // values, for example ") 1 -1" for an animate byte of -1. The rectangle is checked through
      // the window's state below.
      EXPECT_EQ(lastMessage(ns).arguments.substr(lastMessage(ns).arguments.find(") ")),
                ") 1 " + std::to_string(int(animate)));
      EXPECT_TRUE(SameRect(platform_control::windowState(ns).frame, c.expected))
          << Text(platform_control::windowState(ns).frame);
    }
  }
}

TEST_P(Frame, ConstrainOfAWindowOnNoScreenSendsNothingMore) {
  NSWindowRef ns = nsWindow();
  fn<Constrain>("ConstrainWindowToScreenQVR")(window(ns), 1);
  // The function asks for the screen first and stops when there is none, before it reads or sets
  // the frame.
  EXPECT_EQ(platform_control::selectorsSent(ns), std::vector<std::string>{"screen"});
}

TEST_P(Frame, BackingScaleFactor) {
  // The empty optional stands for a window that does not answer backingScaleFactor; the result
  // then falls back to 1.0.
  const std::optional<float> factors[] = {2.0f, 1.0f, std::nullopt};
  const double expected[] = {2.0, 1.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    platform_control::WindowConfig config;
    config.backingScaleFactor = factors[i];
    EXPECT_EQ(fn<ScaleFactor>("BackingScaleFactorQVR")(window(nsWindow(config))), expected[i]);
  }
  EXPECT_TRUE(platform_control::systemLog().empty());  // not answering is not an exception
}

ROUTES(Frame);

// ======================= Smooth resize =======================

typedef void (*Resize)(W, int32_t, int32_t);

class SmoothResize : public Feature {};

TEST_P(SmoothResize, KeepsTheTopEdgeAndTheLeftEdgeOrTheCentre) {
  struct Case {
    const char* method;
    PlatformRect content;
    int32_t width, height;
    PlatformRect expected;  // the content rect asked for
  };
  // AppKit's y axis points up, so keeping the top edge means moving the origin. Content at y 300
  // and 200 high has its top at 500; at height 250 its origin becomes 250. Centring keeps the
  // middle at x 300, so width 600 starts at 0 and width 401 at 99.5. Only the centred method stops
  // the bottom at 0: from y 50 to height 300 it gives 0, where the plain one gives -50. In that
  // case the top edge is not kept.
  const Case cases[] = {
      {"SmoothResizeQVR", {100, 300, 400, 200}, 600, 250, {100, 250, 600, 250}},
      {"SmoothResizeCenteredQVR", {100, 300, 400, 200}, 600, 250, {0, 250, 600, 250}},
      {"SmoothResizeCenteredQVR", {100, 300, 400, 200}, 401, 200, {99.5f, 300, 401, 200}},
      {"SmoothResizeCenteredQVR", {100, 300, 400, 200}, 300, 200, {150, 300, 300, 200}},
      {"SmoothResizeCenteredQVR", {100, 50, 400, 200}, 400, 300, {100, 0, 400, 300}},
      {"SmoothResizeQVR", {100, 50, 400, 200}, 400, 300, {100, -50, 400, 300}},
      {"SmoothResizeQVR", {100, 300, 400, 200}, 400, 200, {100, 300, 400, 200}},
      {"SmoothResizeCenteredQVR", {100, 300, 400, 200}, 400, 200, {100, 300, 400, 200}},
      {"SmoothResizeCenteredQVR", {100, 150, 400, 200}, 400, 350, {100, 0, 400, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height) + " from " + Text(c.content));
    platform_control::WindowConfig
        config;  // titled: the frame adds the title bar above the content
    // The cases are given as content rectangles, but a window is made from its frame, so the title
    // bar's height is added here and again to the expected result.
    config.frame = {c.content.x, c.content.y, c.content.width,
                    c.content.height + platform_control::kTitleBarHeight};
    NSWindowRef ns = nsWindow(config);
    fn<Resize>(c.method)(window(ns), c.width, c.height);
    // The sequence is the same when the requested size equals the present one: the frame is sent
    // even if nothing changes.
    EXPECT_EQ(platform_control::selectorsSent(ns),
              (std::vector<std::string>{"frame", "contentRectForFrameRect:",
                                        "frameRectForContentRect:", "setFrame:display:animate:"}));
    EXPECT_EQ(lastMessage(ns).arguments.substr(lastMessage(ns).arguments.find(") ")), ") 1 1");
    const PlatformRect frame{c.expected.x, c.expected.y, c.expected.width,
                             c.expected.height + platform_control::kTitleBarHeight};
    EXPECT_TRUE(SameRect(platform_control::windowState(ns).frame, frame))
        << Text(platform_control::windowState(ns).frame);
  }
}

TEST_P(SmoothResize, NoWindowAndExceptions) {
  W none = noWindow();
  fn<Resize>("SmoothResizeQVR")(none, 10, 10);
  fn<Resize>("SmoothResizeCenteredQVR")(none, 10, 10);
  EXPECT_TRUE(platform_control::systemLog().empty());
  for (const char* method : {"SmoothResizeQVR", "SmoothResizeCenteredQVR"}) {
    SCOPED_TRACE(method);
    NSWindowRef ns = nsWindow();
    raiseOn(ns, "contentRectForFrameRect:");
    fn<Resize>(method)(window(ns), 10, 10);
    expectBridged(1);
    EXPECT_TRUE(SameRect(platform_control::windowState(ns).frame, {100, 100, 400, 300}));
  }
}

ROUTES(SmoothResize);

// ======================= Zoom, miniaturise and modified state =======================

class WindowState : public Feature {};

TEST_P(WindowState, ZoomTogglesOnlyWhenTheStateDiffers) {
  struct Case {
    bool zoomed;
    char value;
    size_t zooms;
  };
  // zoom: is a toggle, so the setter has to compare first and send it only on a difference. The
  // bytes 2 and 0xFF on a zoomed window must count as already true; compared directly with 1 they
  // would unzoom it. 0x80 covers a byte with only its top bit set.
  const Case cases[] = {
      {true, 1, 0},
      {false, 1, 1},
      {false, 0, 0},
      {true, 0, 1},
      {true, 2, 0},
      {true, static_cast<char>(0xFF), 0},
      {false, static_cast<char>(0x80), 1},
  };
  for (const char* property : {"IsZoomedQVR", "IsZoomedMacQVR"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(property) + " zoomed " + std::to_string(c.zoomed) + " value " +
                   std::to_string(int(c.value)));
      platform_control::WindowConfig config;
      config.zoomed = c.zoomed;
      NSWindowRef ns = nsWindow(config);
      W w = window(ns);
      set(property)(w, c.value);
      EXPECT_EQ(Count(platform_control::selectorsSent(ns), "zoom:"), c.zooms);
      EXPECT_EQ(platform_control::windowState(ns).zoomed, c.value != 0);
      // Both names must read the same state, whichever of them was used to set it.
      EXPECT_EQ(get("IsZoomedQVR")(w), c.value != 0 ? 1 : 0);
      EXPECT_EQ(get("IsZoomedMacQVR")(w), c.value != 0 ? 1 : 0);
    }
  }
}

TEST_P(WindowState, CollapseMiniaturisesOrBringsBackOnlyWhenTheStateDiffers) {
  struct Case {
    bool miniaturized;
    char value;
    const char* sent;  // or null
  };
  const Case cases[] = {
      {false, 1, "miniaturize:"}, {true, 1, nullptr}, {true, 0, "deminiaturize:"},
      {false, 0, nullptr},        {true, 2, nullptr}, {true, static_cast<char>(0xFF), nullptr},
  };
  for (const char* property : {"CollapsedQVR", "IsIconicQVR"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(property) + " miniaturized " + std::to_string(c.miniaturized) +
                   " value " + std::to_string(int(c.value)));
      platform_control::WindowConfig config;
      config.miniaturized = c.miniaturized;
      NSWindowRef ns = nsWindow(config);
      W w = window(ns);
      set(property)(w, c.value);
      // The present state is asked for each time, and the change is sent only if it differs. The
      // log is compared before the getters run, since they add isMiniaturized entries of their
      // own.
      std::vector<std::string> expected{"isMiniaturized"};
      if (c.sent != nullptr) expected.push_back(c.sent);
      EXPECT_EQ(platform_control::selectorsSent(ns), expected);
      EXPECT_EQ(get("CollapsedQVR")(w), c.value != 0 ? 1 : 0);
      EXPECT_EQ(get("IsIconicQVR")(w), c.value != 0 ? 1 : 0);
    }
  }
}

TEST_P(WindowState, CollapsableIsTheMiniaturisableBit) {
  platform_control::WindowConfig config;
  config.styleMask = kPlatformStyleMaskStandard;
  EXPECT_EQ(get("CollapsableQVR")(window(nsWindow(config))), 1);
  config.styleMask = kPlatformStyleMaskStandard & ~0x0004u;  // not miniaturizable
  NSWindowRef plain = nsWindow(config);
  EXPECT_EQ(get("CollapsableQVR")(window(plain)), 0);
  set("CollapsedQVR")(window(plain), 1);  // AppKit decides; the request is still made
  EXPECT_EQ(Count(platform_control::selectorsSent(plain), "miniaturize:"), 1u);
}

TEST_P(WindowState, ModifiedIsSentOnEveryCall) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  set("ModifiedQVR")(w, 1);
  set("ModifiedQVR")(w, 1);
  // There is no comparison with the present state here, unlike zoom and collapse: setting 1 twice
  // sends two messages and reads nothing in between.
  EXPECT_EQ(platform_control::selectorsSent(ns),
            (std::vector<std::string>{"setDocumentEdited:", "setDocumentEdited:"}));
  EXPECT_EQ(lastMessage(ns).arguments, "1");
  EXPECT_EQ(get("ModifiedQVR")(w), 1);
  set("ModifiedQVR")(w, 0);
  EXPECT_EQ(get("ModifiedQVR")(w), 0);
}

// Pairs each state property with the message its getter depends on, so that the exception test can
// arm exactly that one.
struct StateGetter {
  const char* property;
  const char* message;
};
const StateGetter kStateGetters[] = {
    {"IsZoomedQVR", "isZoomed"},        {"IsZoomedMacQVR", "isZoomed"},
    {"CollapsedQVR", "isMiniaturized"}, {"IsIconicQVR", "isMiniaturized"},
    {"CollapsableQVR", "styleMask"},    {"ModifiedQVR", "isDocumentEdited"},
};

TEST_P(WindowState, WithoutAWindowAllReadFalseAndSettersDoNothing) {
  W w = noWindow();
  for (const StateGetter& g : kStateGetters) EXPECT_EQ(get(g.property)(w), 0) << g.property;
  for (const char* property :
       {"IsZoomedQVR", "IsZoomedMacQVR", "CollapsedQVR", "IsIconicQVR", "ModifiedQVR"}) {
    set(property)(w, 1);
  }
  EXPECT_TRUE(platform_control::systemLog().empty());
}

TEST_P(WindowState, ExceptionMakesTheGetterReadFalse) {
  for (const StateGetter& g : kStateGetters) {
    SCOPED_TRACE(g.property);
    platform_control::WindowConfig config;
    // All the states are made true first, and the default mask has the miniaturisable bit, so a 0
    // can only come from the exception. The second read below must give 1, which shows that the
    // failure was neither remembered nor changed the window.
    config.zoomed = true;
    config.miniaturized = true;
    NSWindowRef ns = nsWindow(config);
    W w = window(ns);
    set("ModifiedQVR")(w, 1);
    raiseOn(ns, g.message);
    EXPECT_EQ(get(g.property)(w), 0);
    expectBridged(1);
    EXPECT_EQ(get(g.property)(w), 1);
  }
  NSWindowRef ns = nsWindow();
  raiseOn(ns, "zoom:");
  set("IsZoomedQVR")(window(ns), 1);
  expectBridged(1);
}

ROUTES(WindowState);

// ======================= Application-wide =======================

typedef int32_t (*GlobalInteger)();
typedef void (*GlobalProc)();
typedef char (*GlobalBool)();
typedef void (*GlobalCollapse)(char);

class Application : public Feature {};

TEST_P(Application, MenuBarHeightIsTruncated) {
  auto height = fn<GlobalInteger>("MenuBarHeightQVR");
  platform_control::setMainMenu(22.0f);
  EXPECT_EQ(height(), 22);
  platform_control::setMainMenu(22.75f);
  EXPECT_EQ(height(), 22);
  platform_control::setMainMenu(std::nullopt);
  EXPECT_EQ(height(), 0);
  // Puts the menu back before arming the exception. With no menu the height is 0 anyway, and the
  // next check would prove nothing.
  platform_control::setMainMenu(22.0f);
  raiseOn(nullptr, "menuBarHeight");
  EXPECT_EQ(height(), 0);
  expectBridged(1);
}

TEST_P(Application, FixedEntriesChangeNothing) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  plugin().host().clearEvents();
  fn<GlobalProc>("ShowAllFloatingWindowsQVR")();
  EXPECT_EQ(fn<GlobalBool>("AreFloatingWindowsVisibleQVR")(), 0);
  fn<GlobalProc>("HideAllFloatingWindowsQVR")();
  fn<GlobalCollapse>("CollapseAllWindowsQVR")(1);
  fn<GlobalCollapse>("CollapseAllWindowsQVR")(0);
  // This property is a 32-bit integer, so the char-typed get and set helpers do not fit. The value
  // written is discarded and the getter answers 0.
  plugin().setter<void (*)(W, int32_t)>("WinMenuHandleQVR")(w, 1234);
  EXPECT_EQ(fn<int32_t (*)(W)>("WinMenuHandleQVR")(w), 0);
  EXPECT_TRUE(platform_control::selectorsSent(ns).empty());
  EXPECT_TRUE(platform_control::selectorsSent(platform_control::applicationObject()).empty());
  EXPECT_TRUE(plugin().host().events().empty());
  EXPECT_FALSE(platform_control::windowState(ns).miniaturized);
}

ROUTES(Application);

// ======================= Toolbar =======================

typedef void (*ShowHide)(W, char, char);

class Toolbar : public Feature {
 protected:
  NSWindowRef withToolbar(platform_control::ToolbarState state) {
    platform_control::WindowConfig config;
    config.toolbar = state;
    return nsWindow(config);
  }
};

TEST_P(Toolbar, SettingMovesTheToolbarAndItsButton) {
  NSWindowRef ns = withToolbar(platform_control::ToolbarState::Shown);
  W w = window(ns);
  set("ToolbarVisibleQVR")(w, 0);
  // One property drives two things: the toolbar itself and the window's toolbar button follow the
  // same value in both directions.
  EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::Hidden);
  EXPECT_EQ(get("HasToolbarButtonQVR")(w), 0);
  EXPECT_EQ(get("ToolbarVisibleQVR")(w), 0);
  set("ToolbarVisibleQVR")(w, 1);
  EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::Shown);
  EXPECT_EQ(get("HasToolbarButtonQVR")(w), 1);
  EXPECT_EQ(get("ToolbarVisibleQVR")(w), 1);
}

TEST_P(Toolbar, WithoutAToolbarOnlyTheButtonChanges) {
  NSWindowRef ns = withToolbar(platform_control::ToolbarState::None);
  W w = window(ns);
  set("ToolbarVisibleQVR")(w, 0);
  EXPECT_FALSE(platform_control::windowState(ns).showsToolbarButton);
  EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::None);
  set("ToolbarVisibleQVR")(w, 1);
  EXPECT_TRUE(platform_control::windowState(ns).showsToolbarButton);
  // Visibility is a fact about the toolbar, so without one it reads 0 even just after being set to
  // 1, although the button did change.
  EXPECT_EQ(get("ToolbarVisibleQVR")(w), 0);
}

TEST_P(Toolbar, ShowHideIgnoresAnimate) {
  // The third argument is 0, which hides, in both passes; only the animate byte varies, and
  // messages and state must come out the same. The log shows the order too: the button first, then
  // the request for the toolbar.
  for (char animate : {char{1}, char{0}}) {
    NSWindowRef ns = withToolbar(platform_control::ToolbarState::Shown);
    fn<ShowHide>("ShowHideToolbarQVR")(window(ns), animate, 0);
    EXPECT_EQ(platform_control::selectorsSent(ns),
              (std::vector<std::string>{"setShowsToolbarButton:", "toolbar"}));
    EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::Hidden);
    EXPECT_FALSE(platform_control::windowState(ns).showsToolbarButton);
  }
}

TEST_P(Toolbar, ButtonPropertyLeavesTheToolbarAlone) {
  NSWindowRef ns = withToolbar(platform_control::ToolbarState::Shown);
  set("HasToolbarButtonQVR")(window(ns), 0);
  // No toolbar message may appear: this setter touches the button alone, in contrast to
  // ToolbarVisibleQVR.
  EXPECT_EQ(platform_control::selectorsSent(ns),
            std::vector<std::string>{"setShowsToolbarButton:"});
  EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::Shown);
}

TEST_P(Toolbar, NoWindowAndExceptions) {
  W none = noWindow();
  EXPECT_EQ(get("ToolbarVisibleQVR")(none), 0);
  set("ToolbarVisibleQVR")(none, 1);
  EXPECT_TRUE(platform_control::systemLog().empty());

  NSWindowRef ns = withToolbar(platform_control::ToolbarState::Shown);
  W w = window(ns);
  // The message goes to the toolbar and not to the window, and the test holds no reference to the
  // toolbar, so the exception is armed with a null target.
  raiseOn(nullptr, "isVisible");
  EXPECT_EQ(get("ToolbarVisibleQVR")(w), 0);
  expectBridged(1);
  raiseOn(nullptr, "setVisible:");
  set("ToolbarVisibleQVR")(w, 0);
  expectBridged(1);
  EXPECT_FALSE(platform_control::windowState(ns).showsToolbarButton);  // changed before the failure
  EXPECT_EQ(platform_control::windowState(ns).toolbar, platform_control::ToolbarState::Shown);
}

ROUTES(Toolbar);

// ======================= Transparency =======================

typedef float (*GetAlpha)(W);
typedef void (*SetAlpha)(W, float);
typedef char (*SetTransparency)(W, int32_t);
typedef void (*WindowProc)(W);
typedef int32_t (*MakeTransparent)(W);
typedef void (*CleanUp)(W, int32_t);

class Transparency : public Feature {};

TEST_P(Transparency, IntegerScaleIsClampedAndRunsOppositeToAlpha) {
  struct Case {
    int32_t value;
    float alpha;
  };
  // The scale runs from 0 for opaque to 255 for invisible, so alpha is (255 - value) / 255: 51
  // gives 204 / 255 = 0.8 and 128 gives 127 / 255, about 0.498. Values outside the range are
  // clamped first, and the two integer extremes show that the subtraction is not done on an
  // unclamped value that could overflow.
  const Case cases[] = {
      {INT32_MIN, 1.0f},   {-5, 1.0f},  {-1, 1.0f},  {0, 1.0f},    {51, 0.8f},
      {128, 0.498039216f}, {255, 0.0f}, {256, 0.0f}, {1000, 0.0f}, {INT32_MAX, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    NSWindowRef ns = nsWindow();
    W w = window(ns);
    EXPECT_EQ(fn<SetTransparency>("SetTransparencyQVR")(w, c.value), 0);
    EXPECT_EQ(platform_control::windowState(ns).alphaValue, c.alpha);
    EXPECT_EQ(fn<GetAlpha>("TransparencyQVR")(w), c.alpha);
  }
}

TEST_P(Transparency, AlphaPropertyPassesValuesUnchanged) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  // Unlike the integer scale, this property does not clamp: 1.5 and -0.25 arrive as given. All
  // three values are exact in binary, so comparing for equality is sound.
  for (float alpha : {0.25f, 1.5f, -0.25f}) {
    plugin().setter<SetAlpha>("TransparencyQVR")(w, alpha);
    EXPECT_EQ(platform_control::windowState(ns).alphaValue, alpha);
    EXPECT_EQ(fn<GetAlpha>("TransparencyQVR")(w), alpha);
  }
}

TEST_P(Transparency, NonOpaqueStaysNonOpaque) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  const int32_t reference = fn<MakeTransparent>("MakeTransparentQVR")(w);
  EXPECT_EQ(reference, 1);
  EXPECT_FALSE(platform_control::windowState(ns).opaque);
  // Moves alpha away from 1 so that the reset by ClearTransparencyQVR can be seen.
  fn<SetTransparency>("SetTransparencyQVR")(w, 200);
  platform_control::clearMessageLog(ns);
  fn<CleanUp>("CleanUpTransparentQVR")(w, reference);
  // CleanUpTransparentQVR takes the value returned by MakeTransparentQVR but sends nothing.
  // ClearTransparencyQVR then restores alpha alone, so the window stays non-opaque after both.
  EXPECT_TRUE(platform_control::selectorsSent(ns).empty());
  fn<WindowProc>("ClearTransparencyQVR")(w);
  EXPECT_EQ(platform_control::selectorsSent(ns), std::vector<std::string>{"setAlphaValue:"});
  EXPECT_EQ(platform_control::windowState(ns).alphaValue, 1.0f);
  EXPECT_FALSE(platform_control::windowState(ns).opaque);
}

TEST_P(Transparency, WithoutAWindow) {
  W w = noWindow();
  // Without a window alpha reads 0 and not the 1 of an ordinary opaque window, so a host cannot
  // take this result for a visible window.
  EXPECT_EQ(fn<GetAlpha>("TransparencyQVR")(w), 0.0f);
  EXPECT_EQ(fn<SetTransparency>("SetTransparencyQVR")(w, 10), 0);
  EXPECT_EQ(fn<MakeTransparent>("MakeTransparentQVR")(w), 1);
  fn<WindowProc>("ClearTransparencyQVR")(w);
  plugin().setter<SetAlpha>("TransparencyQVR")(w, 0.5f);
  EXPECT_TRUE(platform_control::systemLog().empty());
}

// An AppKit exception here reaches the host as a host exception, as everywhere else.
TEST_P(Transparency, ExceptionIsBridgedLikeEverywhereElse) {
  NSWindowRef ns = nsWindow();
  W w = window(ns);
  raiseOn(ns, "alphaValue");
  EXPECT_EQ(fn<GetAlpha>("TransparencyQVR")(w), 0.0f);
  expectBridged(1);
  raiseOn(ns, "setAlphaValue:");
  // The return value is the same 0 as on success, and MakeTransparentQVR below likewise still
  // returns 1. The host learns of the failure only through the raised exception, which is why each
  // call is followed by its own expectBridged.
  EXPECT_EQ(fn<SetTransparency>("SetTransparencyQVR")(w, 255), 0);
  expectBridged(1);
  raiseOn(ns, "setAlphaValue:");
  fn<WindowProc>("ClearTransparencyQVR")(w);
  expectBridged(1);
  raiseOn(ns, "setAlphaValue:");
  plugin().setter<SetAlpha>("TransparencyQVR")(w, 0.5f);
  expectBridged(1);
  raiseOn(ns, "setOpaque:");
  EXPECT_EQ(fn<MakeTransparent>("MakeTransparentQVR")(w), 1);
  expectBridged(1);
  // Each alpha write above was stopped by its exception, so the window still has the value it
  // started with.
  EXPECT_EQ(platform_control::windowState(ns).alphaValue, 1.0f);
}

ROUTES(Transparency);

}  // namespace
