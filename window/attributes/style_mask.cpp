// Attributes that are single bits of the window's style mask.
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

struct StyleBit {
  int32_t bit;
  bool inverted;  // the property is true when the bit is clear
};

enum StyleAttribute { kNoTitleBar, kMetal, kResizable, kCollapseBox, kCloseBox, kUnifiedTitle };

constexpr StyleBit kStyleBits[] = {
    {kPlatformStyleMaskTitled, true},                   // kNoTitleBar
    {kPlatformStyleMaskTexturedBackground, false},      // kMetal
    {kPlatformStyleMaskResizable, false},               // kResizable
    {kPlatformStyleMaskMiniaturizable, false},          // kCollapseBox
    {kPlatformStyleMaskClosable, false},                // kCloseBox
    {kPlatformStyleMaskUnifiedTitleAndToolbar, false},  // kUnifiedTitle
};

template <StyleAttribute A>
char GetAttribute(REALwindow window) {
  const int32_t set = GetStyleMask(window, kStyleBits[A].bit);
  return static_cast<char>(kStyleBits[A].inverted ? set == 0 : set);
}

template <StyleAttribute A>
void SetAttribute(REALwindow window, char value) {
  SetStyleMask(window, kStyleBits[A].bit, kStyleBits[A].inverted ? value == 0 : value);
}

}  // namespace

extern "C" {

char getkWindowNoTitleBarAttribute(REALwindow w) { return GetAttribute<kNoTitleBar>(w); }
void setkWindowNoTitleBarAttribute(REALwindow w, char v) { SetAttribute<kNoTitleBar>(w, v); }
char getkWindowMetalAttribute(REALwindow w) { return GetAttribute<kMetal>(w); }
void setkWindowMetalAttribute(REALwindow w, char v) { SetAttribute<kMetal>(w, v); }
char getkWindowResizableAttribute(REALwindow w) { return GetAttribute<kResizable>(w); }
void setkWindowResizableAttribute(REALwindow w, char v) { SetAttribute<kResizable>(w, v); }
char getkWindowCollapseBoxAttribute(REALwindow w) { return GetAttribute<kCollapseBox>(w); }
void setkWindowCollapseBoxAttribute(REALwindow w, char v) { SetAttribute<kCollapseBox>(w, v); }
char getkWindowCloseBoxAttribute(REALwindow w) { return GetAttribute<kCloseBox>(w); }
void setkWindowCloseBoxAttribute(REALwindow w, char v) { SetAttribute<kCloseBox>(w, v); }
char getkWindowUnifiedTitleAndToolbarAttribute(REALwindow w) {
  return GetAttribute<kUnifiedTitle>(w);
}
void setkWindowUnifiedTitleAndToolbarAttribute(REALwindow w, char v) {
  SetAttribute<kUnifiedTitle>(w, v);
}

}  // extern "C"
