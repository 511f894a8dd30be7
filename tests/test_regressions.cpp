// Cases that fuzzing found, kept so that they stay fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "plugin_under_host.h"

namespace {

using testing_plugin::PluginUnderHost;

typedef int32_t (*BoundsGetter)(REALwindowStruct*, int32_t*, int32_t*, int32_t*, int32_t*);
typedef int32_t (*BoundsSetter)(REALwindowStruct*, int32_t, int32_t, int32_t, int32_t);

// A frame value beyond the integer range reached the host through a float to
// integer conversion that is undefined for it (found by the hostsim script
// target: a window with its origin at y = 5.5e11). It now saturates; NaN reads 0.
struct FrameCase {
  const char* name;
  float value;
  int32_t expected;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name << ": " << c.value << " -> " << c.expected;
}

class FrameBeyondIntegerRange : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameBeyondIntegerRange, ReadsAsTheNearestInteger) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(testing_plugin::kModuleRoute));
  ASSERT_TRUE(plugin.loaded());
  const float v = GetParam().value;
  platform_control::WindowConfig config;
  config.frame = {v, v, v, v};
  REALwindowStruct* window = plugin.window(platform_control::makeWindow(config));
  int32_t x = 1, y = 1, w = 1, h = 1;
  EXPECT_EQ(plugin.function<BoundsGetter>("GetWindowBoundsQVR")(window, &x, &y, &w, &h), 0);
  const int32_t e = GetParam().expected;
  EXPECT_EQ(x, e);
  EXPECT_EQ(y, e);
  EXPECT_EQ(w, e);
  EXPECT_EQ(h, e);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBeyondIntegerRange,
    ::testing::Values(FrameCase{"far_above", 5.55556e11f, INT32_MAX},
                      FrameCase{"far_below", -5.55556e11f, INT32_MIN},
                      FrameCase{"two_to_the_31", 2147483648.0f, INT32_MAX},
                      FrameCase{"minus_two_to_the_31", -2147483648.0f, INT32_MIN},
                      FrameCase{"infinity", std::numeric_limits<float>::infinity(), INT32_MAX},
                      FrameCase{"nan", std::nanf(""), 0},
                      FrameCase{"ordinary_truncation", -10.75f, -10}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The largest integer a host can set becomes 2^31 as a float; reading it back
// must not leave the integer range.
TEST(FrameBeyondIntegerRangeRoundTrip, LargestHostIntegerReadsBackAsItself) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(testing_plugin::kClassExtensionRoute));
  ASSERT_TRUE(plugin.loaded());
  REALwindowStruct* window = plugin.window(platform_control::makeWindow({}));
  EXPECT_EQ(plugin.function<BoundsSetter>("SetWindowBoundsQVR")(window, INT32_MAX, INT32_MIN,
                                                                INT32_MAX, 1),
            0);
  int32_t x = 0, y = 0, w = 0, h = 0;
  EXPECT_EQ(plugin.function<BoundsGetter>("GetWindowBoundsQVR")(window, &x, &y, &w, &h), 0);
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(y, INT32_MIN);
  EXPECT_EQ(w, INT32_MAX);
  EXPECT_EQ(h, 1);
}

// The menu bar height goes out through the same conversion as the frame.
typedef int32_t (*GlobalInteger)();

TEST(MenuBarHeightBeyondIntegerRange, SaturatesLikeTheFrame) {
  PluginUnderHost plugin(testing_plugin::OptionsFor(testing_plugin::kModuleRoute));
  ASSERT_TRUE(plugin.loaded());
  auto height = plugin.function<GlobalInteger>("MenuBarHeightQVR");
  platform_control::setMainMenu(5.55556e11f);
  EXPECT_EQ(height(), INT32_MAX);
  platform_control::setMainMenu(std::nanf(""));
  EXPECT_EQ(height(), 0);
  platform_control::setMainMenu(22.75f);
  EXPECT_EQ(height(), 22);
}

}  // namespace
