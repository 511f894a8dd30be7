// Animated resizing of the content area, in place or centred.
#include "window/window_call.h"

namespace {

enum class Anchor { Left, Centre };

// The content's top edge stays; the left edge (Left) or the horizontal centre
// (Centre) stays, and a centred content area is kept from going below y = 0.
void SmoothResize(REALwindow window, int32_t width, int32_t height, Anchor anchor) {
  GuardedWindowCall(window, [&](NSWindowRef nsWindow) {
    if (nsWindow == nullptr) return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    PlatformRect content = NSWindow_contentRectForFrameRect(nsWindow, NSWindow_frame(nsWindow));
    const float top = content.height + content.y;
    PlatformRect next{content.x, top - h, w, h};
    if (anchor == Anchor::Centre) {
      const float grow = w - content.width;
      next.x =
          static_cast<float>(static_cast<double>(content.x) + static_cast<double>(grow) * -0.5);
      if (next.y < 0.0f) next.y = 0.0f;
    }
    NSWindow_setFrame_display_animate(nsWindow, NSWindow_frameRectForContentRect(nsWindow, next), 1,
                                      1);
  });
}

}  // namespace

extern "C" {

void RBSmoothResize(REALwindow window, int32_t width, int32_t height) {
  SmoothResize(window, width, height, Anchor::Left);
}

void RBSmoothResizeCenter(REALwindow window, int32_t width, int32_t height) {
  SmoothResize(window, width, height, Anchor::Centre);
}

}  // extern "C"
