// Application-wide operations. Only the menu bar height asks AppKit; the others
// have fixed behaviour on this platform.
#include "window/window_call.h"

extern "C" {

int32_t MenuBarHeight(void) {
  return GuardedResult(int32_t{0}, [] {
    return HostInteger(NSMenu_menuBarHeight(NSApplication_mainMenu(NSApp_shared())));
  });
}

void RBHideFloatingWindows(void) {}
void RBShowFloatingWindows(void) {}
char RBAreFloatingWindowsVisible(void) { return 0; }
void RBCollapseAllWindows(char) {}
int32_t RBGetWinMenuHandle(REALwindow) { return 0; }
void RBSetWinMenuHandle(REALwindow, int32_t) {}

}  // extern "C"
