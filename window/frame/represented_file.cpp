// The represented file of a window, which gives it its proxy icon: read and set as
// a host folder item, removed, and the file type and creator form that has no
// effect on this platform.
#include "bridge/cocoa_guard.h"
#include "bridge/folder_item.h"
#include "bridge/window_lookup.h"
#include "plugin/plugin_functions.h"

extern "C" {

void RBRemoveWindowProxy(REALwindow window) {
  CocoaGuarded([&] {
    NSWindowRef nsWindow = REALGetWindowHandleNSWindow(window);
    NSWindow_setRepresentedFilename(nsWindow, NSString_empty());
  });
}

// A null value, or a folder item that gives no path, removes the represented file.
void RBSetWindowProxy1(REALwindow window, REALfolderItem value) {
  CocoaGuarded([&] {
    NSWindowRef nsWindow = REALGetWindowHandleNSWindow(window);
    NSStringRef path = NewNSStringPath(value);
    NSWindow_setRepresentedFilename(nsWindow, path != nullptr ? path : NSString_empty());
  });
}

// A window that represents no file (an empty filename) answers null.
REALfolderItem RBGetWindowProxy1(REALwindow window) {
  REALfolderItem result = nullptr;
  CocoaGuarded([&] {
    NSWindowRef nsWindow = REALGetWindowHandleNSWindow(window);
    NSStringRef path = NSWindow_representedFilename(nsWindow);
    const bool representsFile = path != nullptr && CFStringGetLength(static_cast<CFStringRef>(
                                                       static_cast<const void*>(path))) > 0;
    result = representsFile ? NSStringRBFile(path) : nullptr;
  });
  return result;
}

void RBSetWindowProxy2(REALwindow, REALstring, REALstring) {}

}  // extern "C"
