// The Cocoa backend's exception frame (platform/cocoa/exception_frame.m) as the Mac
// build compiles it, for the fragile Objective-C runtime, run against the
// frame-list runtime of tests/fragile/runtime.h: every way out of a frame takes
// the frame off the thread's list, a C++ exception included, and the catch test
// is the runtime's.
#include <gtest/gtest.h>

#include "tests/fragile/runtime.h"

namespace {

using fragile::frameDepth;

// What the frame answered.
struct Caught {
  PlatformBOOL raised;
  NSObjectRef object;
};

template <typename Body>
Caught TryRun(Body body) {
  Caught caught{0, fragile::object(nullptr)};
  caught.object = reinterpret_cast<NSObjectRef>(&caught);  // overwritten by the frame
  caught.raised =
      PlatformExceptionTry([](void* b) { (*static_cast<Body*>(b))(); }, &body, &caught.object);
  return caught;
}

fragile::ObjectRecord gException{&fragile::kNSException};
fragile::ObjectRecord gSubclassed{&fragile::kSubclassedException};
fragile::ObjectRecord gForeign{&fragile::kForeign};
fragile::ObjectRecord gLater{&fragile::kNSException};

struct Uncaught {
  NSObjectRef object;
};
struct Marker {};

class FragileFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    fragile::setUncaughtHandler([](NSObjectRef o) { throw Uncaught{o}; });
  }
  void TearDown() override { fragile::setUncaughtHandler(nullptr); }
};

// ---- Each way out of a frame, and a raise after it ----

struct WayOut {
  const char* name;
  Caught (*leave)();
  PlatformBOOL raised;
  NSObjectRef object;  // what the outermost frame answers
};

void PrintTo(const WayOut& c, std::ostream* os) {
  *os << c.name << ": answers " << (c.raised ? "raised" : "not raised");
}

Caught Finish() {
  return TryRun([] {});
}
Caught Raise() {
  return TryRun([] { PlatformExceptionThrow(fragile::object(&gException)); });
}
Caught RaiseNil() {
  return TryRun([] { PlatformExceptionThrow(nullptr); });
}
// Raised to the innermost of three frames, thrown on from each to the next.
Caught RaiseThroughNestedFrames() {
  return TryRun([] {
    const Caught middle = TryRun([] {
      const Caught inner = TryRun([] { PlatformExceptionThrow(fragile::object(&gSubclassed)); });
      PlatformExceptionThrow(inner.object);
    });
    PlatformExceptionThrow(middle.object);
  });
}
// The frame's answer stays as TryRun set it: the C++ exception leaves the frame.
Caught ThrowThroughFrame() {
  try {
    TryRun([] { throw Marker{}; });
  } catch (const Marker&) {
    return {0, fragile::object(&gForeign)};
  }
  return {1, nullptr};
}
// A C++ exception through a frame inside a frame, then a raise, which must reach
// the outer frame: the inner one is gone with its stack. With the inner frame left
// on the list the raise would land in that dead stack frame, so it is made only
// when the list holds the outer frame alone.
Caught ThrowThroughInnerFrameThenRaise() {
  return TryRun([] {
    try {
      TryRun([] { throw Marker{}; });
    } catch (const Marker&) {
    }
    if (frameDepth() == 1) PlatformExceptionThrow(fragile::object(&gException));
  });
}

const WayOut kWaysOut[] = {
    {"finished", Finish, 0, nullptr},
    {"raised", Raise, 1, fragile::object(&gException)},
    {"raisedNil", RaiseNil, 1, nullptr},
    {"nested", RaiseThroughNestedFrames, 1, fragile::object(&gSubclassed)},
    {"cplusplus", ThrowThroughFrame, 0, fragile::object(&gForeign)},
    {"cplusplusThenRaise", ThrowThroughInnerFrameThenRaise, 1, fragile::object(&gException)},
};

class WaysOut : public FragileFrame, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, TheFrameIsOffTheListAndTheNextRaiseFindsNoFrame) {
  const int misordered = fragile::misorderedExits();
  const Caught caught = GetParam().leave();
  EXPECT_EQ(caught.raised, GetParam().raised);
  EXPECT_EQ(caught.object, GetParam().object);
  EXPECT_EQ(fragile::misorderedExits(), misordered);
  // A frame left on the list would take the raise below into a dead stack frame.
  ASSERT_EQ(frameDepth(), 0);
  try {
    PlatformExceptionThrow(fragile::object(&gLater));
    ADD_FAILURE() << "the raise returned";
  } catch (const Uncaught& uncaught) {
    EXPECT_EQ(uncaught.object, fragile::object(&gLater));
  }
}

INSTANTIATE_TEST_SUITE_P(Exits, WaysOut, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The catch test, on the objects as a frame caught them ----

struct MatchCase {
  const char* name;
  fragile::ObjectRecord* raised;
  PlatformBOOL matchesNSException;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name << (c.matchesNSException ? ": matches NSException" : ": matches no NSException");
}

const MatchCase kMatchCases[] = {
    {"NSException", &gException, 1},
    {"Subclass", &gSubclassed, 1},
    {"Foreign", &gForeign, 0},
};

class Match : public FragileFrame, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(Match, AcceptsTheClassAndItsSubclassesOnly) {
  static fragile::ObjectRecord* raising;
  raising = GetParam().raised;
  const Caught caught = TryRun([] { PlatformExceptionThrow(fragile::object(raising)); });
  ASSERT_EQ(caught.raised, 1);
  ASSERT_EQ(caught.object, fragile::object(GetParam().raised));
  const NSClassRef nsException = fragile::classObject(fragile::kNSException);
  EXPECT_EQ(PlatformExceptionMatch(nsException, caught.object), GetParam().matchesNSException);
  // Its own class is matched by every object here.
  EXPECT_EQ(PlatformExceptionMatch(fragile::classObject(*GetParam().raised->isa), caught.object),
            1);
}

INSTANTIATE_TEST_SUITE_P(Objects, Match, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FragileFrame, MatchAnswersNoForNilAndForTheClassObjectItself) {
  const NSClassRef nsException = fragile::classObject(fragile::kNSException);
  EXPECT_EQ(PlatformExceptionMatch(nsException, nullptr), 0);
  EXPECT_EQ(PlatformExceptionMatch(nsException, PlatformAsObject(nsException)), 0);
  EXPECT_EQ(PlatformExceptionMatch(nullptr, fragile::object(&gException)), 0);
}

}  // namespace
