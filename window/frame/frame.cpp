// Window frame: bounds as integers, the screen constraint, the backing scale factor.
#include <cstdint>

#include "window/window_call.h"

extern "C" {

// The four outputs are zeroed before the guarded call, so they must be valid pointers, and a
// caller that gets -1 for a null window finds zeros in them.
int32_t rbGetWindowBounds(REALwindow window, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
  *x = 0;
  *y = 0;
  *w = 0;
  *h = 0;
  return GuardedWindowResult(window, int32_t{-1}, [&](NSWindowRef nsWindow) -> int32_t {
    if (nsWindow == nullptr) return -1;
    PlatformRect frame = NSWindow_frame(nsWindow);
    *x = HostInteger(frame.x);
    *y = HostInteger(frame.y);
    *w = HostInteger(frame.width);
    *h = HostInteger(frame.height);
    return 0;
  });
}

int32_t rbSetWindowBounds(REALwindow window, int32_t x, int32_t y, int32_t w, int32_t h) {
  return GuardedWindowResult(window, int32_t{-1}, [&](NSWindowRef nsWindow) -> int32_t {
    if (nsWindow == nullptr) return -1;
    // A float holds whole numbers exactly up to 16777216, far beyond ordinary window coordinates.
    PlatformRect frame{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h)};
    NSWindow_setFrame_display(nsWindow, frame, 1);
    return 0;
  });
}

// The right and top edges come last, so they win for a window larger than the
// visible frame.
void rbConstrainWindowToScreen(REALwindow window, char animate) {
  GuardedWindowCall(window, [&](NSWindowRef nsWindow) {
    NSScreenRef screen = NSWindow_screen(nsWindow);
    // A window that is on no screen has nothing to be constrained to and stays where it is.
    if (screen == nullptr) return;
    PlatformRect visible = NSScreen_visibleFrame(screen);
    PlatformRect frame = NSWindow_frame(nsWindow);
    // Only the origin moves, never the size. With a visible frame from 0 to 1000, a window at x
    // -50 and 1200 wide first moves to 0, then to 1000 - 1200 = -200, leaving its left part off
    // screen.
    if (visible.x > frame.x) frame.x = visible.x;
    if (visible.y > frame.y) frame.y = visible.y;
    if (frame.x + frame.width > visible.x + visible.width) {
      frame.x = (visible.x + visible.width) - frame.width;
    }
    if (frame.y + frame.height > visible.y + visible.height) {
      frame.y = (visible.y + visible.height) - frame.height;
    }
    NSWindow_setFrame_display_animate(nsWindow, frame, 1, static_cast<PlatformBOOL>(animate));
  });
}

double rbHIWindowGetBackingScaleFactor(REALwindow window) {
  return GuardedWindowResult(window, 1.0, [](NSWindowRef nsWindow) -> double {
    if (nsWindow == nullptr) return 1.0;
    // Sending a selector the window does not implement would raise an exception, so it is asked
    // first; 1.0 means one pixel per point.
    if (!NSObject_respondsToSelector(PlatformAsObject(nsWindow),
                                     PlatformSelector(kSelectorOf<NSWindow_backingScaleFactor>)))
      return 1.0;
    return static_cast<double>(NSWindow_backingScaleFactor(nsWindow));
  });
}

}  // extern "C"
