// The stand-in platform behaves as the system relies on: nil receivers, message
// logs, injected exceptions, the exception runtime, rect conversion, NSLog and
// object lifetimes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/platform.h"
#include "platform/control.h"
#include "platform/scoped_ref.h"
#include "platform/seam_messages.h"

using namespace platform_control;

namespace {

class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    setSystemLogEcho(false);
  }
  void TearDown() override {
    reset();
    setUncaughtHandler(nullptr);
    setSystemLogEcho(true);
  }
};

// What a frame answered: whether an object was raised to it, and which.
struct Caught {
  PlatformBOOL raised;
  NSObjectRef object;
};

// Runs f inside an exception frame.
Caught tryCatch(const std::function<void()>& f) {
  Caught caught{0, PlatformAsObject(NSException_class())};  // both overwritten by the frame
  caught.raised =
      PlatformExceptionTry([](void* c) { (*static_cast<const std::function<void()>*>(c))(); },
                           const_cast<std::function<void()>*>(&f), &caught.object);
  return caught;
}

// Runs f inside an exception frame; answers the raised object or nil.
NSObjectRef tryRun(const std::function<void()>& f) { return tryCatch(f).object; }

float rectSum(PlatformRect r) { return r.x + r.y + r.width + r.height; }

std::vector<float> values(PlatformRect r) { return {r.x, r.y, r.width, r.height}; }

NSObjectRef echoArgument(NSObjectRef argument) { return argument; }

// ---- A message to nil ----

// An argument of each type the seam's messages take, not zero where it can be.
template <typename T>
T Sample() {
  if constexpr (std::is_same_v<T, PlatformBOOL>) {
    return 1;
  } else if constexpr (std::is_same_v<T, PlatformUInteger>) {
    return 15;
  } else if constexpr (std::is_same_v<T, float>) {
    return 0.5f;
  } else if constexpr (std::is_same_v<T, PlatformRect>) {
    return PlatformRect{1, 2, 3, 40};
  } else if constexpr (std::is_same_v<T, SELRef>) {
    return PlatformSelector("frame");
  } else if constexpr (std::is_same_v<T, NSStringRef>) {
    return NSString_empty();
  } else {
    return T{};  // any other object: nil
  }
}

// A result as a number: a rect its sum, an object 1 when there is one.
template <typename R>
double AsNumber(R value) {
  if constexpr (std::is_same_v<R, PlatformRect>) {
    return rectSum(value);
  } else if constexpr (std::is_pointer_v<R>) {
    return value != nullptr ? 1.0 : 0.0;
  } else {
    return static_cast<double>(value);
  }
}

// Sends the message of the operation to nil, with a sample of each argument;
// answers the result as a number.
template <typename Signature>
struct NilSend;
template <typename R, typename Receiver, typename... A>
struct NilSend<R(Receiver, A...)> {
  template <R (*Operation)(Receiver, A...)>
  static double send() {
    if constexpr (std::is_void_v<R>) {
      Operation(nullptr, Sample<A>()...);
      return 0.0;
    } else {
      return AsNumber(Operation(nullptr, Sample<A>()...));
    }
  }
};
template <typename R>
struct NilSend<R(void)> {  // a message to a class: no receiver to make nil
  template <R (*Operation)(void)>
  static double send() {
    return 0.0;
  }
};

struct NilCase {
  const char* selector;
  PlatformReceiverKind receiver;
  double (*send)();  // sends to nil; answers the result as a number
};

// One case for each message of the seam (platform/seam_messages.h); the tests
// below send the instance messages.
#define NIL_CASE(operation, selector, cls, kind, signature) \
  {selector, PlatformReceiverKind::kind, &NilSend<signature>::send<operation>},
const NilCase kNilCases[] = {PLATFORM_SEAM_MESSAGES(NIL_CASE)};
#undef NIL_CASE

// A nil send answers zero and is no send at all: an injection waiting for any
// receiver of the selector does not fire.
TEST_F(StandinTest, MessageToNilAnswersZeroAndIsNotASend) {
  for (const NilCase& c : kNilCases) {
    if (c.receiver != PlatformReceiverKind::kInstance) continue;
    SCOPED_TRACE(c.selector);
    raiseOnSend(nullptr, c.selector, RaiseSpec{});
    double answer = -1;
    EXPECT_EQ(tryRun([&] { answer = c.send(); }), nullptr);
    EXPECT_EQ(answer, 0.0);
    clearInjections();
  }
}

// An object of each receiver class answers respondsToSelector: for each instance
// message the seam sends it, as the platform's do.
TEST_F(StandinTest, ObjectsRespondToTheSeamsMessages) {
  WindowConfig config;
  config.toolbar = ToolbarState::Shown;
  NSWindowRef window = makeWindow(config);
  setMainMenu(22.0f);
  const std::map<std::string, NSObjectRef> objects = {
      {"NSObject", PlatformAsObject(window)},
      {"NSWindow", PlatformAsObject(window)},
      {"NSToolbar", PlatformAsObject(NSWindow_toolbar(window))},
      {"NSScreen", PlatformAsObject(makeScreen(ScreenConfig{}))},
      {"NSApplication", PlatformAsObject(applicationObject())},
      {"NSMenu", PlatformAsObject(NSApplication_mainMenu(applicationObject()))},
      {"NSException", PlatformAsObject(makeException(RaiseSpec{}))},
  };
  for (const PlatformSeamMessage& m : kPlatformSeamMessages) {
    if (m.receiver != PlatformReceiverKind::kInstance) continue;
    auto object = objects.find(m.receiverClass);
    ASSERT_NE(object, objects.end()) << "no object of class " << m.receiverClass;
    ASSERT_NE(object->second, nullptr) << m.receiverClass;
    EXPECT_TRUE(NSObject_respondsToSelector(object->second, PlatformSelector(m.selector)))
        << m.operation << ": a " << m.receiverClass << " does not answer \"" << m.selector << "\"";
  }
  EXPECT_FALSE(
      NSObject_respondsToSelector(PlatformAsObject(window), PlatformSelector("notASeamMessage:")));
}

// A message the seam sends to a class object is no instance method: an instance of
// the class does not answer respondsToSelector: for it, as on the platform, even
// once the companion part has added it to the class. "class" is the exception:
// every object answers it, as the root class's instance method.
struct ClassMessageCase {
  const char* selector;
  bool instanceAnswers;
};

const ClassMessageCase kClassMessageCases[] = {
    {"class", true},
    {"fileURLWithPath:", false},
    {"GetInstancesDictionaryQVR", false},
    {"PrepareNSExceptionQVR", false},
    {"NewNSExceptionQVR:", false},
};

TEST_F(StandinTest, InstancesDoNotAnswerForTheirClassObjectsMessages) {
  const std::map<std::string, NSObjectRef> instances = {
      {"NSException", PlatformAsObject(makeException(RaiseSpec{}))},
      {"NSURL", PlatformAsObject(NSURL_fileURLWithPath(makeString("/tmp")))},
  };
  for (const PlatformSeamMessage& m : kPlatformSeamMessages) {
    if (m.receiver == PlatformReceiverKind::kInstance) continue;
    SCOPED_TRACE(m.operation);
    const ClassMessageCase* c = nullptr;
    for (const ClassMessageCase& candidate : kClassMessageCases) {
      if (std::string(candidate.selector) == m.selector) c = &candidate;
    }
    ASSERT_NE(c, nullptr) << "\"" << m.selector
                          << "\" has no case in kClassMessageCases (tests/test_standin.cpp)";
    auto instance = instances.find(m.receiverClass);
    ASSERT_NE(instance, instances.end()) << "no instance of class " << m.receiverClass;
    if (m.receiver == PlatformReceiverKind::kAddedClassMethod) {
      addClassMethod(NSException_class(), m.selector, echoArgument);
      EXPECT_TRUE(NSObject_respondsToSelector(PlatformAsObject(NSException_class()),
                                              PlatformSelector(m.selector)))
          << "the class does not answer the method added to it";
    }
    EXPECT_EQ(NSObject_respondsToSelector(instance->second, PlatformSelector(m.selector)) != 0,
              c->instanceAnswers)
        << "a " << m.receiverClass << " answers respondsToSelector: \"" << m.selector << "\" with "
        << (c->instanceAnswers ? "NO" : "YES");
  }
}

// ---- Message logs ----

struct LogCase {
  std::function<void(NSWindowRef)> send;
  const char* selector;
  const char* arguments;
};

const LogCase kLogCases[] = {
    {[](NSWindowRef w) {
       NSWindow_setFrame_display_animate(w, {0, 40, 600, 400}, 1, 0);
     },
     "setFrame:display:animate:", "(0,40,600,400) 1 0"},
    {[](NSWindowRef w) {
       NSWindow_setFrame_display(w, {-10.75f, 22.5f, 640.5f, 0.1f}, 1);
     },
     "setFrame:display:", "(-10.75,22.5,640.5,0.1) 1"},
    {[](NSWindowRef w) { NSWindow_setStyleMask(w, 0x8000000F); }, "setStyleMask:", "0x8000000F"},
    {[](NSWindowRef w) { NSWindow_styleMask(w); }, "styleMask", ""},
    {[](NSWindowRef w) { NSWindow_zoom(w, nullptr); }, "zoom:", "nil"},
    {[](NSWindowRef w) { NSWindow_setDocumentEdited(w, -1); }, "setDocumentEdited:", "-1"},
    {[](NSWindowRef w) { NSWindow_setAlphaValue(w, 0.1f); }, "setAlphaValue:", "0.1"},
    {[](NSWindowRef w) { NSWindow_setRepresentedFilename(w, makeString("/tmp/a b")); },
     "setRepresentedFilename:", "/tmp/a b"},
    {[](NSWindowRef w) {
       NSObject_respondsToSelector(PlatformAsObject(w), PlatformSelector("backingScaleFactor"));
     },
     "respondsToSelector:", "backingScaleFactor"},
};

TEST_F(StandinTest, MessagesAreLoggedOnTheReceiverWithTheirArguments) {
  for (const LogCase& c : kLogCases) {
    SCOPED_TRACE(c.selector);
    NSWindowRef window = makeWindow({});
    c.send(window);
    std::vector<Message> log = messageLog(window);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].selector, c.selector);
    EXPECT_EQ(log[0].arguments, c.arguments);
    destroyWindow(window);
  }
}

TEST_F(StandinTest, WindowStateFollowsTheMessages) {
  NSWindowRef window = makeWindow({.toolbar = ToolbarState::Shown});
  NSWindow_zoom(window, nullptr);
  NSWindow_miniaturize(window, nullptr);
  NSWindow_setRepresentedFilename(window, makeString("/tmp/x"));
  NSToolbar_setVisible(NSWindow_toolbar(window), 0);
  WindowState state = windowState(window);
  EXPECT_TRUE(state.zoomed);
  EXPECT_TRUE(state.miniaturized);
  EXPECT_EQ(state.representedFilename, "/tmp/x");
  EXPECT_EQ(state.toolbar, ToolbarState::Hidden);
  NSWindow_zoom(window, nullptr);
  EXPECT_EQ(NSWindow_isZoomed(window), 0);
  EXPECT_EQ(stringValue(NSWindow_representedFilename(window)), "/tmp/x");
}

// ---- Injected exceptions ----

TEST_F(StandinTest, InjectionFiresOnTheNthMatchingSendOnceAfterLogging) {
  NSWindowRef window = makeWindow({});
  raiseOnSend(window, "styleMask", RaiseSpec{.reason = "second"}, 2);
  EXPECT_EQ(tryRun([&] { NSWindow_styleMask(window); }), nullptr);
  EXPECT_EQ(tryRun([&] { NSWindow_frame(window); }), nullptr);  // other selectors do not count
  NSObjectRef raised = tryRun([&] { NSWindow_styleMask(window); });
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(exceptionReason(raised), "second");
  EXPECT_EQ(tryRun([&] { NSWindow_styleMask(window); }), nullptr);  // fired once
  EXPECT_EQ(selectorsSent(window),
            (std::vector<std::string>{"styleMask", "frame", "styleMask", "styleMask"}));
}

TEST_F(StandinTest, InjectionForATargetIgnoresOtherReceiversAndAnyMatchesAll) {
  NSWindowRef first = makeWindow({});
  NSWindowRef second = makeWindow({});
  raiseOnSend(first, "hasShadow", RaiseSpec{});
  EXPECT_EQ(tryRun([&] { NSWindow_hasShadow(second); }), nullptr);
  EXPECT_NE(tryRun([&] { NSWindow_hasShadow(first); }), nullptr);
  raiseOnSend(nullptr, "hasShadow", RaiseSpec{});
  EXPECT_NE(tryRun([&] { NSWindow_hasShadow(second); }), nullptr);
}

TEST_F(StandinTest, ReceiversOfASelectorAreRecordedInOrderUntilInjectionsAreCleared) {
  NSWindowRef window = makeWindow({});
  NSStringRef path = makeString("/tmp/x");
  NSURLRef url = NSURL_fileURLWithPath(path);
  NSObject_autorelease(nullptr);  // nil receives nothing
  NSWindow_hasShadow(window);
  NSObject_autorelease(PlatformAsObject(NSString_empty()));
  CFRetain(PlatformCFURL(url));  // each autorelease hands one reference to the pool
  NSObject_autorelease(PlatformAsObject(url));
  EXPECT_EQ(receiversOf("autorelease"),
            (std::vector<NSObjectRef>{PlatformAsObject(NSString_empty()), PlatformAsObject(url)}));
  const std::vector<NSObjectRef> urlClass = receiversOf("fileURLWithPath:");
  ASSERT_EQ(urlClass.size(), 1u);
  // stringValue answers the description of an object that is no string: a class's name.
  EXPECT_EQ(stringValue(reinterpret_cast<NSStringRef>(urlClass[0])), "NSURL");
  EXPECT_EQ(receiversOf("hasShadow"), std::vector<NSObjectRef>{PlatformAsObject(window)});
  clearInjections();
  EXPECT_TRUE(receiversOf("autorelease").empty());
  CFRetain(PlatformCFURL(url));
  NSObject_autorelease(PlatformAsObject(url));
  EXPECT_EQ(receiversOf("autorelease"), std::vector<NSObjectRef>{PlatformAsObject(url)});
}

TEST_F(StandinTest, EverySendIsRecordedInOrderWhateverTheReceiverUntilInjectionsAreCleared) {
  NSWindowRef window = makeWindow({});
  NSURLRef url = NSURL_fileURLWithPath(makeString("/tmp/x"));
  NSWindow_hasShadow(window);
  NSObject_autorelease(nullptr);  // nil receives nothing
  CFRetain(PlatformCFURL(url));
  NSObject_autorelease(PlatformAsObject(url));
  NSWindow_setHasShadow(window, 0);
  EXPECT_EQ(allSelectorsSent(), (std::vector<std::string>{"fileURLWithPath:", "hasShadow",
                                                          "autorelease", "setHasShadow:"}));
  clearInjections();
  EXPECT_TRUE(allSelectorsSent().empty());
  NSWindow_hasShadow(window);
  EXPECT_EQ(allSelectorsSent(), std::vector<std::string>{"hasShadow"});
}

// ---- The exception runtime ----

TEST_F(StandinTest, TryAnswersTheRaisedExceptionWithItsContents) {
  NSWindowRef window = makeWindow({});
  raiseOnSend(window, "frame",
              RaiseSpec{.name = "NSRangeException", .reason = "bad", .userInfo = "{k = v;}"});
  NSObjectRef raised = tryRun([&] { NSWindow_frame(window); });
  ASSERT_NE(raised, nullptr);
  ASSERT_EQ(PlatformExceptionMatch(NSException_class(), raised), 1);
  const NSExceptionRef exception = PlatformMatchedException(raised);
  EXPECT_EQ(stringValue(NSException_name(exception)), "NSRangeException");
  EXPECT_EQ(stringValue(NSException_reason(exception)), "bad");
  PlatformLog("%@", NSException_userInfo(exception));
  EXPECT_EQ(systemLog(), std::vector<std::string>{"{k = v;}"});
}

// A raised nil and a finished body both leave nil; only the answer tells them apart.
struct TryAnswerCase {
  const char* name;
  std::function<void()> body;
  PlatformBOOL raised;
  bool finished;
};

TEST_F(StandinTest, TryTellsARaisedNilFromAFinishedBody) {
  bool finished = false;
  const TryAnswerCase cases[] = {
      {"finished", [&] { finished = true; }, 0, true},
      {"raised nil",
       [&] {
         PlatformExceptionThrow(nullptr);
         finished = true;
       },
       1, false},
  };
  for (const TryAnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    finished = false;
    const Caught caught = tryCatch(c.body);
    EXPECT_EQ(caught.raised, c.raised);
    EXPECT_EQ(caught.object, nullptr);
    EXPECT_EQ(finished, c.finished);
  }
  // Thrown on from an inner frame, nil reaches the outer one as raised.
  const Caught outer = tryCatch([] {
    const Caught inner = tryCatch([] { PlatformExceptionThrow(nullptr); });
    if (inner.raised) PlatformExceptionThrow(inner.object);
  });
  EXPECT_EQ(outer.raised, 1);
  EXPECT_EQ(outer.object, nullptr);
}

TEST_F(StandinTest, LanguageExceptionsPassThroughAndLeaveTheFrame) {
  struct Marker {};
  EXPECT_THROW(tryRun([] { throw Marker{}; }), Marker);
  // The frame is gone: a raise now finds no frame on this thread.
  static NSObjectRef uncaught;
  uncaught = nullptr;
  setUncaughtHandler([](NSObjectRef o) {
    uncaught = o;
    throw Marker{};
  });
  NSExceptionRef e = makeException({});
  EXPECT_THROW(PlatformExceptionThrow(PlatformAsObject(e)), Marker);
  EXPECT_EQ(uncaught, PlatformAsObject(e));
}

TEST_F(StandinTest, NestedFrameRethrowReachesTheOuterFrame) {
  NSExceptionRef e = makeException({});
  NSObjectRef inner = nullptr;
  NSObjectRef outer = tryRun([&] {
    inner = tryRun([&] { PlatformExceptionThrow(PlatformAsObject(e)); });
    PlatformExceptionThrow(inner);
  });
  EXPECT_EQ(inner, PlatformAsObject(e));
  EXPECT_EQ(outer, PlatformAsObject(e));
}

// A raise jumps to the frame: nothing between is unwound, as on the target. (The
// system's bodies therefore keep nothing with a destructor alive across a message.)
TEST_F(StandinTest, RaiseRunsNoDestructorOnItsWay) {
  static int destroyed;
  destroyed = 0;
  struct Counted {
    ~Counted() { ++destroyed; }
  };
  NSObjectRef e = PlatformAsObject(makeException({}));
  NSObjectRef raised = tryRun([&] {
    Counted alive;
    PlatformExceptionThrow(e);
  });
  EXPECT_EQ(raised, e);
  EXPECT_EQ(destroyed, 0);
}

TEST_F(StandinTest, LanguageExceptionThroughAnInnerFrameLeavesTheOuterOneInnermost) {
  struct Marker {};
  NSObjectRef e = PlatformAsObject(makeException({}));
  bool passed = false;
  NSObjectRef outer = tryRun([&] {
    try {
      tryRun([] { throw Marker{}; });
    } catch (const Marker&) {
      passed = true;
    }
    PlatformExceptionThrow(e);
  });
  EXPECT_TRUE(passed);
  EXPECT_EQ(outer, e);
}

// However a frame is left, it is off the thread's stack: a raise afterwards finds
// no frame and goes to the uncaught handler.
struct FrameExit {
  const char* name;
  void (*leave)();
};

void PrintTo(const FrameExit& c, std::ostream* os) { *os << c.name; }

// Made in a function of its own, so that nothing of the making is alive at the raise.
NSObjectRef freshException() { return PlatformAsObject(makeException({})); }

void finishFrame() {
  tryRun([] {});
}
void raiseToFrame() {
  tryRun([] { PlatformExceptionThrow(freshException()); });
}
void raiseNilToFrame() {
  tryRun([] { PlatformExceptionThrow(nullptr); });
}
void raiseThroughNestedFrames() {
  tryRun([] {
    tryRun([] {
      NSObjectRef inner = tryRun([] { PlatformExceptionThrow(freshException()); });
      PlatformExceptionThrow(inner);
    });
  });
}
void throwThroughFrame() {
  try {
    tryRun([] { throw 7; });
  } catch (int) {
  }
}

class FrameExitTest : public StandinTest, public ::testing::WithParamInterface<FrameExit> {};

TEST_P(FrameExitTest, TheFrameIsGoneAfterwards) {
  GetParam().leave();
  static NSObjectRef uncaught;
  uncaught = nullptr;
  struct Marker {};
  setUncaughtHandler([](NSObjectRef o) {
    uncaught = o;
    throw Marker{};
  });
  NSObjectRef e = PlatformAsObject(makeException({}));
  EXPECT_THROW(PlatformExceptionThrow(e), Marker);
  EXPECT_EQ(uncaught, e);
}

INSTANTIATE_TEST_SUITE_P(Exits, FrameExitTest,
                         ::testing::Values(FrameExit{"finished", finishFrame},
                                           FrameExit{"raised", raiseToFrame},
                                           FrameExit{"raisedNil", raiseNilToFrame},
                                           FrameExit{"nested", raiseThroughNestedFrames},
                                           FrameExit{"cplusplus", throwThroughFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandinTest, FramesBelongToTheirThread) {
  static NSObjectRef uncaught;
  uncaught = nullptr;
  setUncaughtHandler([](NSObjectRef o) {
    uncaught = o;
    throw 1;
  });
  NSExceptionRef e = makeException({});
  NSObjectRef caught = tryRun([&] {
    std::thread other([&] {
      try {
        PlatformExceptionThrow(PlatformAsObject(e));
      } catch (int) {
      }
    });
    other.join();
  });
  EXPECT_EQ(caught, nullptr);  // the main thread's frame did not catch it
  EXPECT_EQ(uncaught, PlatformAsObject(e));
}

struct MatchCase {
  RaiseKind kind;
  PlatformBOOL matchesNSException;
  bool foreign;
};

TEST_F(StandinTest, MatchAcceptsTheClassAndSubclassesOnly) {
  const MatchCase cases[] = {{RaiseKind::NSException, 1, false},
                             {RaiseKind::Subclass, 1, false},
                             {RaiseKind::Foreign, 0, true}};
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    NSExceptionRef exception = makeException({.kind = c.kind});
    NSObjectRef raised = tryRun([&] { PlatformExceptionThrow(PlatformAsObject(exception)); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(PlatformExceptionMatch(NSException_class(), raised), c.matchesNSException);
    EXPECT_EQ(isForeignObject(raised), c.foreign);
  }
  EXPECT_EQ(PlatformExceptionMatch(NSException_class(), PlatformAsObject(NSException_class())), 0);
  EXPECT_EQ(PlatformExceptionMatch(NSException_class(), nullptr), 0);
}

// ---- Unrecognised selectors and class methods added at run time ----

TEST_F(StandinTest, WindowWithoutBackingScaleFactorDeclinesAndRaisesWhenSentIt) {
  NSWindowRef old = makeWindow({.backingScaleFactor = std::nullopt});
  NSWindowRef retina = makeWindow({.backingScaleFactor = 2.0f});
  SELRef selector = PlatformSelector("backingScaleFactor");
  EXPECT_EQ(NSObject_respondsToSelector(PlatformAsObject(old), selector), 0);
  EXPECT_EQ(NSObject_respondsToSelector(PlatformAsObject(retina), selector), 1);
  EXPECT_EQ(NSWindow_backingScaleFactor(retina), 2.0f);
  NSObjectRef raised = tryRun([&] { NSWindow_backingScaleFactor(old); });
  EXPECT_EQ(exceptionName(raised), "NSInvalidArgumentException");
}

TEST_F(StandinTest, CompanionMessagesDispatchToAddedClassMethods) {
  NSClassRef cls = NSException_class();
  SELRef selector = PlatformSelector("NewNSExceptionQVR:");
  NSExceptionRef e = makeException({});
  EXPECT_EQ(NSObject_respondsToSelector(PlatformAsObject(cls), selector), 0);
  NSObjectRef raised = tryRun([&] { NSException_NewNSExceptionQVR(e); });
  EXPECT_EQ(exceptionName(raised), "NSInvalidArgumentException");

  addClassMethod(cls, "NewNSExceptionQVR:", echoArgument);
  EXPECT_EQ(NSObject_respondsToSelector(PlatformAsObject(cls), selector), 1);
  EXPECT_EQ(NSException_NewNSExceptionQVR(e), static_cast<void*>(e));
  EXPECT_EQ(selectorsSent(cls),
            (std::vector<std::string>{"respondsToSelector:", "NewNSExceptionQVR:",
                                      "respondsToSelector:", "NewNSExceptionQVR:"}));
  reset();
  EXPECT_EQ(NSObject_respondsToSelector(PlatformAsObject(cls), selector), 0);
}

// ---- Rect conversion ----

struct RectCase {
  PlatformUInteger styleMask;
  PlatformRect frame;
  PlatformRect content;
};

TEST_F(StandinTest, ContentAndFrameRectsDifferByTheTitleBarOfTitledWindows) {
  const RectCase cases[] = {
      {kPlatformStyleMaskStandard, {100, 200, 500, 400}, {100, 200, 500, 400 - kTitleBarHeight}},
      {kPlatformStyleMaskTitled, {-5.5f, 0, 10, 22}, {-5.5f, 0, 10, 0}},
      {0x000E, {100, 200, 500, 400}, {100, 200, 500, 400}},
      {0x0000, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.styleMask);
    NSWindowRef window = makeWindow({.styleMask = c.styleMask});
    PlatformRect content = NSWindow_contentRectForFrameRect(window, c.frame);
    PlatformRect frame = NSWindow_frameRectForContentRect(window, c.content);
    EXPECT_EQ(values(content), values(c.content));
    EXPECT_EQ(values(frame), values(c.frame));
  }
}

// ---- NSLog ----

TEST_F(StandinTest, LogFormatsObjectsAndNilAndDropsTheTrailingNewline) {
  NSExceptionRef e = makeException({});
  PlatformLog("A %@: %@, Info: %@\n", NSException_name(e), NSException_reason(e),
              NSException_userInfo(e));
  PlatformLog("%d|%5.2f|%s|%s|%x|%%", -3, 2.5, "text", static_cast<const char*>(nullptr), 255u);
  EXPECT_EQ(systemLog(),
            (std::vector<std::string>{"A NSInternalInconsistencyException: injected, Info: (null)",
                                      "-3| 2.50|text|(null)|ff|%"}));
}

// The log sends description to each %@ argument on its own behalf: the send is in
// the record of sends, and a point where an injection fires, but not in the
// receiver's message log. A description that raises raises to the log's caller,
// and the log writes no entry: the bridge's log step is tested through this.
TEST_F(StandinTest, LogsDescriptionSendsAreRecordedButNotLogged) {
  NSWindowRef window = makeWindow({});
  NSStringRef text = makeString("text");
  PlatformLog("%@ %d %@ %@", window, 3, text, static_cast<NSObjectRef>(nullptr));
  EXPECT_EQ(receiversOf("description"),
            (std::vector<NSObjectRef>{PlatformAsObject(window), PlatformAsObject(text)}))
      << "nil receives nothing; each other argument one description";
  EXPECT_TRUE(selectorsSent(window).empty());
  EXPECT_TRUE(selectorsSent(text).empty());
  EXPECT_EQ(systemLog().size(), 1u);
}

TEST_F(StandinTest, LogRaisesToItsCallerWhenADescriptionRaises) {
  NSStringRef first = makeString("first");
  NSStringRef second = makeString("second");
  raiseOnSend(second, "description", RaiseSpec{.reason = "at description"});
  NSObjectRef raised = tryRun([&] { PlatformLog("%@ and %@\n", first, second); });
  EXPECT_EQ(exceptionReason(raised), "at description") << "the log did not raise";
  EXPECT_TRUE(systemLog().empty()) << "an entry was written";
  EXPECT_EQ(receiversOf("description"),
            (std::vector<NSObjectRef>{PlatformAsObject(first), PlatformAsObject(second)}));
  EXPECT_EQ(tryRun([&] { PlatformLog("%@ and %@\n", first, second); }), nullptr);
  EXPECT_EQ(systemLog(), std::vector<std::string>{"first and second"});
}

// ---- Core Foundation's null objects ----

// Core Foundation takes no null object, and the platform crashes on one: the
// stand-in stops the process there, naming the function.
struct NullCFCase {
  const char* function;
  void (*call)();
};

const NullCFCase kNullCFCases[] = {
    {"CFRetain", [] { CFRetain(nullptr); }},
    {"CFRelease", [] { CFRelease(nullptr); }},
    {"CFStringCreateMutableCopy", [] { CFStringCreateMutableCopy(nullptr, 0, nullptr); }},
    {"CFStringNormalize", [] { CFStringNormalize(nullptr, kCFStringNormalizationFormD); }},
    {"CFStringGetLength", [] { CFStringGetLength(nullptr); }},
    {"CFStringGetCharacters",
     [] {
       UniChar buffer[1];
       CFStringGetCharacters(nullptr, CFRange{0, 0}, buffer);
     }},
    // Either object null: the URL, then the component.
    {"CFURLCreateCopyAppendingPathComponent",
     [] {
       CFURLCreateCopyAppendingPathComponent(nullptr, nullptr, PlatformCFString(makeString("a")),
                                             false);
     }},
    {"CFURLCreateCopyAppendingPathComponent",
     [] {
       CFURLCreateCopyAppendingPathComponent(
           nullptr, PlatformCFURL(NSURL_fileURLWithPath(makeString("/tmp"))), nullptr, false);
     }},
    {"CFURLCreateCopyDeletingLastPathComponent",
     [] { CFURLCreateCopyDeletingLastPathComponent(nullptr, nullptr); }},
    {"CFURLCopyLastPathComponent", [] { CFURLCopyLastPathComponent(nullptr); }},
    {"CFURLCopyFileSystemPath", [] { CFURLCopyFileSystemPath(nullptr, kCFURLPOSIXPathStyle); }},
    {"CFURLGetFSRef",
     [] {
       FSRef ref{};
       CFURLGetFSRef(nullptr, &ref);
     }},
};

TEST(StandinDeathTest, CoreFoundationStopsOnANullObject) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const NullCFCase& c : kNullCFCases) {
    EXPECT_DEATH(c.call(), std::string(c.function) + ": called with a null object") << c.function;
  }
}

// ---- Lifetimes ----

TEST_F(StandinTest, LiveObjectsReturnToBaselineAfterDrain) {
  NSWindowRef window = makeWindow({.toolbar = ToolbarState::Shown});
  int32_t baseline = liveObjectCount();
  NSWindow_setRepresentedFilename(window, makeString("/a"));
  NSWindow_representedFilename(window);
  NSURL_fileURLWithPath(makeString("/b"));
  NSExceptionRef exception = makeException({.userInfo = "x"});
  NSObjectRef raised = tryRun([&] { PlatformExceptionThrow(PlatformAsObject(exception)); });
  EXPECT_EQ(exceptionReason(raised), "injected");  // alive after extraction, until the drain
  EXPECT_GT(liveObjectCount(), baseline);
  drainAutoreleasePool();
  EXPECT_EQ(liveObjectCount(), baseline);
  reset();
  EXPECT_EQ(liveObjectCount(), baseline - 2);  // the window and its toolbar
}

// ---- Scoped references, for both kinds of object ----

const UniChar kLetter[] = {u'a'};

// A string owned by the caller (+1, not in the pool) and one that is only borrowed
// (autoreleased), of each kind.
struct CFKind {
  using Ref = CFStringRef;
  using Scoped = platform::ScopedCFTypeRef<CFStringRef>;
  static Ref owned() { return CFStringCreateWithCharacters(kCFAllocatorDefault, kLetter, 1); }
  static Ref borrowed() {
    const CFStringRef string = owned();
    NSObject_autorelease(PlatformAsObject(PlatformNSString(string)));
    return string;
  }
  static void give(Ref ref) { CFRelease(ref); }
};

struct NSKind {
  using Ref = NSStringRef;
  using Scoped = platform::ScopedNSObject<NSStringRef>;
  static Ref owned() {  // the pool's share goes at the next drain
    const NSStringRef string = makeString("a");
    NSObject_retain(PlatformAsObject(string));
    return string;
  }
  static Ref borrowed() { return makeString("a"); }
  static void give(Ref ref) { NSObject_release(PlatformAsObject(ref)); }
};

template <typename Kind>
class ScopedRefTest : public StandinTest {};

using Kinds = ::testing::Types<CFKind, NSKind>;
TYPED_TEST_SUITE(ScopedRefTest, Kinds);

TYPED_TEST(ScopedRefTest, AssumedReferenceIsReleasedAtScopeEnd) {
  const int32_t baseline = liveObjectCount();
  {
    typename TypeParam::Scoped held(TypeParam::owned());
    drainAutoreleasePool();
    EXPECT_TRUE(held);
    EXPECT_EQ(liveObjectCount(), baseline + 1);
  }
  EXPECT_EQ(liveObjectCount(), baseline);
}

TYPED_TEST(ScopedRefTest, RetainedReferenceOutlivesThePoolAndNotTheHolder) {
  const int32_t baseline = liveObjectCount();
  {
    typename TypeParam::Scoped held(TypeParam::borrowed(), platform::OwnershipPolicy::kRetain);
    drainAutoreleasePool();
    EXPECT_EQ(liveObjectCount(), baseline + 1);
  }
  EXPECT_EQ(liveObjectCount(), baseline);
}

TYPED_TEST(ScopedRefTest, ReleaseHandsTheReferenceOn) {
  const int32_t baseline = liveObjectCount();
  typename TypeParam::Ref ref;
  {
    typename TypeParam::Scoped held(TypeParam::owned());
    ref = held.release();
    EXPECT_FALSE(held);
  }
  drainAutoreleasePool();
  EXPECT_EQ(liveObjectCount(), baseline + 1);
  TypeParam::give(ref);
  EXPECT_EQ(liveObjectCount(), baseline);
}

// Held again under the retain policy while the holder has the only reference: it
// is retained before the old one is released, so it lives on with its count as it
// was, and the holder's end is its end.
TYPED_TEST(ScopedRefTest, ResetWithTheObjectHeldRetainsBeforeItReleases) {
  const int32_t baseline = liveObjectCount();
  typename TypeParam::Ref ref = TypeParam::owned();
  {
    typename TypeParam::Scoped held(ref);
    drainAutoreleasePool();
    ASSERT_EQ(liveObjectCount(), baseline + 1);
    held.reset(held.get(), platform::OwnershipPolicy::kRetain);
    EXPECT_EQ(held.get(), ref);
    EXPECT_EQ(liveObjectCount(), baseline + 1);
  }
  EXPECT_EQ(liveObjectCount(), baseline) << "the count went up";
}

TYPED_TEST(ScopedRefTest, InitializeIntoTakesAnOutParameterAndResetReleasesTheOld) {
  const int32_t baseline = liveObjectCount();
  {
    typename TypeParam::Scoped held;
    *held.InitializeInto() = TypeParam::owned();  // as a Create function writes it
    drainAutoreleasePool();
    EXPECT_EQ(liveObjectCount(), baseline + 1);
    held.reset(TypeParam::owned());
    drainAutoreleasePool();
    EXPECT_EQ(liveObjectCount(), baseline + 1);
    typename TypeParam::Scoped moved(std::move(held));
    EXPECT_FALSE(held);
    EXPECT_TRUE(moved);
    EXPECT_EQ(liveObjectCount(), baseline + 1);
  }
  EXPECT_EQ(liveObjectCount(), baseline);
}

}  // namespace
