// Attributes backed by one NSWindow setting each: the B rows of
// plugin/window_entries.def, whose getter and setter are generated here from the
// row's two seam operations.
#include "window/window_call.h"

namespace {

template <PlatformBOOL (*Get)(NSWindowRef), PluginSense Sense>
char GetSetting(REALwindow window) {
  return GuardedWindowResult(window, char{0}, [](NSWindowRef nsWindow) {
    const PlatformBOOL answer = Get(nsWindow);
    return Sense == PluginSense::kInverted ? HostBool(answer == 0) : HostBool(answer);
  });
}

// A direct setting receives the host's byte as it came; an inverted one exactly 0 or 1.
template <void (*Set)(NSWindowRef, PlatformBOOL), PluginSense Sense>
void SetSetting(REALwindow window, char value) {
  GuardedWindowCall(window, [value](NSWindowRef nsWindow) {
    const PlatformBOOL argument =
        Sense == PluginSense::kInverted ? (value == 0 ? 1 : 0) : static_cast<PlatformBOOL>(value);
    Set(nsWindow, argument);
  });
}

}  // namespace

#define BACKED_FUNCTIONS(declaration, getter, setter, getMessage, setMessage, sense)  \
  char getter(REALwindow w) { return GetSetting<getMessage, PluginSense::sense>(w); } \
  void setter(REALwindow w, char v) { SetSetting<setMessage, PluginSense::sense>(w, v); }

extern "C" {

#define B BACKED_FUNCTIONS
#include "plugin/window_entries.def"

}  // extern "C"
