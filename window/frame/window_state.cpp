// Zoom, miniaturise and modified state. The second name of zoom and of miniaturise
// state hands the call on to the first.
#include "window/attributes/style_mask.h"
#include "window/window_call.h"

namespace {

// The getters send their message to whatever the lookup gave: no window answers NO.
template <PlatformBOOL (*Message)(NSWindowRef)>
char GuardedBool(REALwindow window) {
  return GuardedWindowResult(window, char{0},
                             [](NSWindowRef nsWindow) { return HostBool(Message(nsWindow)); });
}

// Both toggling setters act only when the requested state differs from the
// window's; any nonzero host byte asks for true.
inline bool Differs(char requested, PlatformBOOL current) {
  return (requested != 0) != (current != 0);
}

}  // namespace

extern "C" {

char RBGetWindowIsZoomed(REALwindow window) { return GuardedBool<NSWindow_isZoomed>(window); }

void RBSetWindowIsZoomed(REALwindow window, char value) {
  GuardedWindowCall(window, [&](NSWindowRef nsWindow) {
    if (Differs(value, NSWindow_isZoomed(nsWindow))) NSWindow_zoom(nsWindow, nullptr);
  });
}

char RBIsWindowInStandardState(REALwindow window) { return RBGetWindowIsZoomed(window); }
void RBSetWindowZoom(REALwindow window, char value) { RBSetWindowIsZoomed(window, value); }

char GetWindowCollapse(REALwindow window) { return GuardedBool<NSWindow_isMiniaturized>(window); }

void SetWindowCollapse(REALwindow window, char value) {
  GuardedWindowCall(window, [&](NSWindowRef nsWindow) {
    PlatformBOOL miniaturized = NSWindow_isMiniaturized(nsWindow);
    if (!Differs(value, miniaturized)) return;
    if (miniaturized != 0) {
      NSWindow_deminiaturize(nsWindow, nullptr);
    } else {
      NSWindow_miniaturize(nsWindow, nullptr);
    }
  });
}

char RBGetWindowIsIconic(REALwindow window) { return GetWindowCollapse(window); }
void RBSetWindowIsIconic(REALwindow window, char value) { SetWindowCollapse(window, value); }

char GetWindowCollapsable(REALwindow window) {
  return GuardedWindowResult(window, char{0}, [](NSWindowRef nsWindow) {
    // The miniaturizable bit, the one HasCollapseBoxQVR reads and sets.
    constexpr PlatformUInteger kBit = kStyleMaskBitOf<getkWindowCollapseBoxAttribute>;
    return static_cast<char>((NSWindow_styleMask(nsWindow) & kBit) != 0 ? 1 : 0);
  });
}

char RBGetWindowModified(REALwindow window) {
  return GuardedBool<NSWindow_isDocumentEdited>(window);
}

void RBSetWindowModified(REALwindow window, char value) {
  GuardedWindowCall(window, [&](NSWindowRef nsWindow) {
    NSWindow_setDocumentEdited(nsWindow, static_cast<PlatformBOOL>(value));
  });
}

}  // extern "C"
