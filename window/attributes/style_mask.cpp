// Attributes that are single bits of the window's style mask: the S rows of
// plugin/window_entries.def, whose getter and setter are generated here from the
// row's bit.
#include "window/window_call.h"

namespace {

// 1 when every bit of mask is set in the window's style mask; 0 otherwise or when
// an exception was bridged.
int32_t GetStyleMask(REALwindow window, int32_t mask) {
  return GuardedWindowResult(window, int32_t{0}, [mask](NSWindowRef nsWindow) -> int32_t {
    const PlatformUInteger bits = static_cast<PlatformUInteger>(mask);
    return (NSWindow_styleMask(nsWindow) & bits) == bits ? 1 : 0;
  });
}

// Read-modify-write; setStyleMask: is sent also when nothing changes. The guard
// runs here without CocoaInit at its head: the lookup inside runs it.
void SetStyleMask(REALwindow window, int32_t mask, char on) {
  GuardedWindowCall<InitAt::Lookup>(window, [mask, on](NSWindowRef nsWindow) {
    const PlatformUInteger bits = static_cast<PlatformUInteger>(mask);
    const PlatformUInteger current = NSWindow_styleMask(nsWindow);
    NSWindow_setStyleMask(nsWindow, on != 0 ? (current | bits) : (current & ~bits));
  });
}

template <int32_t Bit, PluginSense Sense>
char GetAttribute(REALwindow window) {
  const int32_t set = GetStyleMask(window, Bit);
  return static_cast<char>(Sense == PluginSense::kInverted ? set == 0 : set);
}

template <int32_t Bit, PluginSense Sense>
void SetAttribute(REALwindow window, char value) {
  SetStyleMask(window, Bit, Sense == PluginSense::kInverted ? value == 0 : value);
}

}  // namespace

#define STYLE_BIT_FUNCTIONS(declaration, getter, setter, bit, sense)             \
  char getter(REALwindow w) { return GetAttribute<bit, PluginSense::sense>(w); } \
  void setter(REALwindow w, char v) { SetAttribute<bit, PluginSense::sense>(w, v); }

extern "C" {

#define S STYLE_BIT_FUNCTIONS
#include "plugin/window_entries.def"

}  // extern "C"
