// Attributes backed by one NSWindow setting each.
#include "window/window_call.h"

namespace {

struct BackedSetting {
  PlatformBOOL (*get)(NSWindowRef);
  void (*set)(NSWindowRef, PlatformBOOL);
  bool inverted;  // the attribute is the negation of the setting
};

enum BackedAttribute { kIgnoreClicks, kToolbarButton, kNoShadow, kVisibleWithoutLogin };

constexpr BackedSetting kSettings[] = {
    {NSWindow_ignoresMouseEvents, NSWindow_setIgnoresMouseEvents, false},
    {NSWindow_showsToolbarButton, NSWindow_setShowsToolbarButton, false},
    {NSWindow_hasShadow, NSWindow_setHasShadow, true},
    {NSWindow_canBecomeVisibleWithoutLogin, NSWindow_setCanBecomeVisibleWithoutLogin, false},
};

template <BackedAttribute A>
char GetSetting(REALwindow window) {
  return GuardedWindowResult(window, char{0}, [](NSWindowRef nsWindow) {
    const PlatformBOOL answer = kSettings[A].get(nsWindow);
    return kSettings[A].inverted ? HostBool(answer == 0) : HostBool(answer);
  });
}

// A direct setting receives the host's byte as it came; an inverted one exactly 0 or 1.
template <BackedAttribute A>
void SetSetting(REALwindow window, char value) {
  GuardedWindowCall(window, [value](NSWindowRef nsWindow) {
    const PlatformBOOL argument =
        kSettings[A].inverted ? (value == 0 ? 1 : 0) : static_cast<PlatformBOOL>(value);
    kSettings[A].set(nsWindow, argument);
  });
}

}  // namespace

extern "C" {

char getkWindowIgnoreClicksAttribute(REALwindow w) { return GetSetting<kIgnoreClicks>(w); }
void setkWindowIgnoreClicksAttribute(REALwindow w, char v) { SetSetting<kIgnoreClicks>(w, v); }
char getkWindowToolbarButtonAttribute(REALwindow w) { return GetSetting<kToolbarButton>(w); }
void setkWindowToolbarButtonAttribute(REALwindow w, char v) { SetSetting<kToolbarButton>(w, v); }
char getkWindowNoShadowAttribute(REALwindow w) { return GetSetting<kNoShadow>(w); }
void setkWindowNoShadowAttribute(REALwindow w, char v) { SetSetting<kNoShadow>(w, v); }
char getkWindowCanBeVisibleWithoutLoginAttribute(REALwindow w) {
  return GetSetting<kVisibleWithoutLogin>(w);
}
void setkWindowCanBeVisibleWithoutLoginAttribute(REALwindow w, char v) {
  SetSetting<kVisibleWithoutLogin>(w, v);
}

}  // extern "C"
