// Toolbar visibility. Setting it moves the toolbar button with it.
#include "window/window_call.h"

extern "C" {

char IsToolboxVisible1(REALwindow window) {
  return GuardedWindowResult(window, char{0}, [](NSWindowRef nsWindow) {
    return HostBool(NSToolbar_isVisible(NSWindow_toolbar(nsWindow)));
  });
}

// The button first, so that a window without a toolbar still gets it.
void SetToolboxVisible1(REALwindow window, char value) {
  GuardedWindowCall(window, [value](NSWindowRef nsWindow) {
    NSWindow_setShowsToolbarButton(nsWindow, static_cast<PlatformBOOL>(value));
    NSToolbar_setVisible(NSWindow_toolbar(nsWindow), static_cast<PlatformBOOL>(value));
  });
}

// The animate argument is not used on this platform.
void SetToolboxVisible2(REALwindow window, char, char value) { SetToolboxVisible1(window, value); }

}  // extern "C"
