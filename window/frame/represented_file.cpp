// The represented file of a window, which gives it its proxy icon: read and set as
// a host folder item, removed, and the file type and creator form that has no
// effect on this platform.
#include "bridge/folder_item.h"
#include "window/window_call.h"

extern "C" {

void RBRemoveWindowProxy(REALwindow window) {
  GuardedWindowCall(window, [](NSWindowRef nsWindow) {
    NSWindow_setRepresentedFilename(nsWindow, NSString_empty());
  });
}

// A null value, or a folder item that gives no path, removes the represented file.
// The window is looked up before the path is made.
void RBSetWindowProxy1(REALwindow window, REALfolderItem value) {
  GuardedWindowCall(window, [value](NSWindowRef nsWindow) {
    NSStringRef path = NewNSStringPath(value);
    NSWindow_setRepresentedFilename(nsWindow, path != nullptr ? path : NSString_empty());
  });
}

// A window that represents no file (an empty filename) answers null.
REALfolderItem RBGetWindowProxy1(REALwindow window) {
  return GuardedWindowResult(window, REALfolderItem{nullptr},
                             [](NSWindowRef nsWindow) -> REALfolderItem {
                               NSStringRef path = NSWindow_representedFilename(nsWindow);
                               const bool representsFile =
                                   path != nullptr && CFStringGetLength(PlatformCFString(path)) > 0;
                               return representsFile ? NSStringRBFile(path) : nullptr;
                             });
}

void RBSetWindowProxy2(REALwindow, REALstring, REALstring) {}

}  // extern "C"
