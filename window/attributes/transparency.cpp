// Transparency: the window's alpha value and its opaque setting. These run under
// the call guard like every other feature that messages AppKit, so that an AppKit
// exception reaches the host as a host exception instead of unwinding into it; the
// guard runs without CocoaInit at its head, as the window lookup runs it.
#include <cstdint>

#include "window/window_call.h"

namespace {

// 0 (opaque) to 255 (transparent), clamped, to an alpha value.
float AlphaForTransparency(int32_t value) {
  const int32_t clamped = value > 255 ? 255 : (value < 0 ? 0 : value);
  return static_cast<float>(1.0 - static_cast<double>(clamped) / 255.0);
}

void SendAlpha(REALwindow window, float alpha) {
  GuardedWindowCall<InitAt::Lookup>(
      window, [alpha](NSWindowRef nsWindow) { NSWindow_setAlphaValue(nsWindow, alpha); });
}

}  // namespace

extern "C" {

float rbGetWindowAlpha(REALwindow window) {
  return GuardedWindowResult<InitAt::Lookup>(
      window, 0.0f, [](NSWindowRef nsWindow) { return NSWindow_alphaValue(nsWindow); });
}

void rbSetWindowAlpha(REALwindow window, float value) { SendAlpha(window, value); }

char SetWinTrans(REALwindow window, int32_t value) {
  SendAlpha(window, AlphaForTransparency(value));
  return 0;
}

void ClearTransparency(REALwindow window) { SendAlpha(window, 1.0f); }

int32_t MakeWindowTrans(REALwindow window) {
  GuardedWindowCall<InitAt::Lookup>(window,
                                    [](NSWindowRef nsWindow) { NSWindow_setOpaque(nsWindow, 0); });
  return 1;
}

void CleanUpWindowTrans(REALwindow, int32_t) {}

}  // extern "C"
