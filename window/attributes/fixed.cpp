// Attributes with fixed behaviour on this platform: every getter answers false and
// every setter ignores its value. None touches the window, AppKit or the guard.
// The F rows of plugin/window_entries.def are generated here.
#include "plugin/plugin_functions.h"

#define FIXED_FUNCTIONS(declaration, getter, setter) \
  char getter(REALwindow) { return 0; }              \
  void setter(REALwindow, char) {}

extern "C" {

char rbHIWindowSetContentBorderThickness(REALwindow, double, double, double, double) { return 0; }

#define F FIXED_FUNCTIONS
#include "plugin/window_entries.def"

}  // extern "C"
