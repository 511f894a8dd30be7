// Application-wide operations. Only the menu bar height asks AppKit; the others
// have fixed behaviour on this platform.
#include "window/window_call.h"

extern "C" {

int32_t MenuBarHeight(void) {
  int32_t result = 0;
  CocoaGuarded([&] {
    float height = NSMenu_menuBarHeight(NSApplication_mainMenu(NSApp_shared()));
    result = HostInteger(height);
  });
  return result;
}

void RBHideFloatingWindows(void) {}
void RBShowFloatingWindows(void) {}
char RBAreFloatingWindowsVisible(void) { return 0; }
void RBCollapseAllWindows(char) {}
int32_t RBGetWinMenuHandle(REALwindow) { return 0; }
void RBSetWinMenuHandle(REALwindow, int32_t) {}

}  // extern "C"
