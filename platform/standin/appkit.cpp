// AppKit: NSWindow, NSScreen, NSToolbar, NSApp and its main menu, with the state
// the system reads and changes, and the test-control side that makes them.
#include <algorithm>
#include <cstdio>

#include "platform/common/mask_text.h"
#include "platform/control.h"
#include "platform/standin/internal.h"
#include "platform/standin/strings.h"

namespace platform_control {
namespace {

// Built on the first call and kept in a function-local static, so every window shares one class
// object. The selectors come from the message rows for NSWindow; isOpaque is added by hand because
// the rows hold setOpaque: but no getter for it.
Class* windowClass() {
  static Class* c = defineClass("NSWindow", objectClass(), seamSelectors("NSWindow", {"isOpaque"}));
  return c;
}

// The rows give NSScreen only visibleFrame, so frame is named here for respondsToSelector: to
// answer it too.
Class* screenClass() {
  static Class* c = defineClass("NSScreen", objectClass(), seamSelectors("NSScreen", {"frame"}));
  return c;
}

Class* toolbarClass() {
  static Class* c = defineClass("NSToolbar", objectClass(), seamSelectors("NSToolbar"));
  return c;
}

Class* applicationClass() {
  static Class* c = defineClass("NSApplication", objectClass(), seamSelectors("NSApplication"));
  return c;
}

Class* menuClass() {
  static Class* c = defineClass("NSMenu", objectClass(), seamSelectors("NSMenu"));
  return c;
}

struct ScreenObject : PlatformScreen {
  explicit ScreenObject(const ScreenConfig& config)
      : PlatformScreen(screenClass()), frame(config.frame), visibleFrame(config.visibleFrame) {}
  PlatformRect frame;
  PlatformRect visibleFrame;
};

// Made by WindowObject's constructor when the configuration asks for a toolbar; a hidden toolbar
// still exists, with visible false, while a window without one has a null pointer.
struct ToolbarObject : PlatformToolbar {
  explicit ToolbarObject(bool shown) : PlatformToolbar(toolbarClass()), visible(shown) {}
  bool visible;
};

struct MenuObject : PlatformMenu {
  MenuObject() : PlatformMenu(menuClass()) {}
  float menuBarHeight = 0;
};

struct ApplicationObject : PlatformApplication {
  ApplicationObject() : PlatformApplication(applicationClass()) {}
  // Null while there is no main menu, otherwise the one permanent menu object. setMainMenu
  // switches between the two.
  MenuObject* mainMenu = nullptr;
};

// The state behind an NSWindow. The constructor takes what a WindowConfig can choose; the members
// with default initialisers start the same in every window and change through the setters below. A
// null screen in the configuration stays null through the cast, which is how a window comes to
// have no screen.
struct WindowObject : PlatformWindow {
  explicit WindowObject(const WindowConfig& config)
      : PlatformWindow(windowClass()),
        frame(config.frame),
        styleMask(config.styleMask),
        screen(dynamic_cast<ScreenObject*>(config.screen)),
        answersBackingScaleFactor(config.backingScaleFactor.has_value()),
        backingScaleFactor(config.backingScaleFactor.value_or(1.0f)),
        zoomed(config.zoomed),
        miniaturized(config.miniaturized),
        toolbar(config.toolbar == ToolbarState::None
                    ? nullptr
                    : new ToolbarObject(config.toolbar == ToolbarState::Shown)) {}
  // Gives back the reference the constructor got from new; the screen is left alone because the
  // window only borrows it.
  ~WindowObject() override { release(toolbar); }
  // backingScaleFactor has a row, so the class lists it for all windows. This override lets a
  // single window deny it, and must agree with NSWindow_backingScaleFactor, which raises for the
  // same windows.
  bool respondsTo(const std::string& selector) const override {
    if (selector == "backingScaleFactor") return answersBackingScaleFactor;
    return PlatformObject::respondsTo(selector);
  }

  PlatformRect frame;
  PlatformUInteger styleMask;
  ScreenObject* screen;  // not owned: screens live until reset()
  // False when the configuration gave no scale. backingScaleFactor then holds the filler 1.0, so
  // test this flag before reading it.
  bool answersBackingScaleFactor;
  float backingScaleFactor;
  bool zoomed;
  bool miniaturized;
  bool documentEdited = false;
  bool hasShadow = true;
  bool ignoresMouseEvents = false;
  bool showsToolbarButton = true;
  bool canBecomeVisibleWithoutLogin = false;
  ToolbarObject* toolbar;  // owned
  float alphaValue = 1.0f;
  bool opaque = true;
  // Kept as UTF-16 units, as StringObject holds them; windowState converts to UTF-8 for the tests'
  // side.
  std::u16string representedFilename;
};

// Each list holds the reference its objects were created with. Windows leave one by one through
// destroyWindow, screens all together in resetAppKit.
std::vector<WindowObject*> gWindows;
std::vector<ScreenObject*> gScreens;

// Created on first use and made permanent, so the same object serves across resets; resetAppKit
// therefore has to clear its state by hand.
ApplicationObject* application() {
  static ApplicationObject* app = [] {
    auto* a = new ApplicationObject;
    makePermanent(a);
    return a;
  }();
  return app;
}

MenuObject* mainMenuObject() {
  static MenuObject* menu = [] {
    auto* m = new MenuObject;
    makePermanent(m);
    return m;
  }();
  return menu;
}

// Logs the message on the receiver; answers the receiver as a T, or null for nil.
// A receiver of another class raises unrecognised selector.
template <typename T, typename... Args>
T* receiving(NSObjectRef receiver, const char* selector, const Args&... args) {
  // The nil test must come before the cast: casting null also yields null, and a message to nil
  // would then raise instead of doing nothing. Because send runs first, a message to a receiver of
  // the wrong class is logged before it raises.
  if (!send(receiver, selector, args...)) return nullptr;
  T* object = dynamic_cast<T*>(receiver);
  if (object == nullptr) raiseUnrecognised(receiver, selector);
  return object;
}

// Shared by the Boolean getters, which pass the member to read. The condition groups as (w !=
// nullptr && w->*flag), so a nil window answers 0, like a false flag.
PlatformBOOL getFlag(NSWindowRef window, const char* selector, bool WindowObject::*flag) {
  WindowObject* w = receiving<WindowObject>(window, selector);
  return w != nullptr && w->*flag ? 1 : 0;
}

// The log gets the value as sent, while the member keeps only whether it was nonzero: sending 5
// stores true, and getFlag then answers 1.
void setFlag(NSWindowRef window, const char* selector, bool WindowObject::*flag,
             PlatformBOOL value) {
  if (WindowObject* w = receiving<WindowObject>(window, selector, value)) w->*flag = value != 0;
}

// Reads the current style mask, so a change through setStyleMask: alters later frame and content
// conversions.
float titleBarHeight(const WindowObject* window) {
  return (window->styleMask & kPlatformStyleMaskTitled) != 0 ? kTitleBarHeight : 0.0f;
}

const char* toolbarText(ToolbarState state) {
  return state == ToolbarState::None ? "none" : state == ToolbarState::Shown ? "shown" : "hidden";
}

}  // namespace

// The returned pointer is borrowed: gScreens keeps the reference until resetAppKit gives it back.
NSScreenRef makeScreen(const ScreenConfig& config) {
  gScreens.push_back(new ScreenObject(config));
  return gScreens.back();
}

// The caller gets a borrowed pointer and ends the window with destroyWindow, not with a release of
// its own, since the creating reference belongs to gWindows.
NSWindowRef makeWindow(const WindowConfig& config) {
  gWindows.push_back(new WindowObject(config));
  return gWindows.back();
}

// The search compares addresses only, so a null, unknown or already destroyed window is never
// dereferenced and the call does nothing. The entry is erased before the release, so the list does
// not hold a pointer to an object that may be gone.
void destroyWindow(NSWindowRef window) {
  auto it = std::find(gWindows.begin(), gWindows.end(), window);
  if (it == gWindows.end()) return;
  WindowObject* w = *it;
  gWindows.erase(it);
  release(w);
}

// Reads the members directly rather than through the seam operations, so taking a snapshot adds
// nothing to the message log. Null or an object that is not a window gives a default WindowState.
WindowState windowState(NSWindowRef window) {
  auto* w = dynamic_cast<WindowObject*>(window);
  if (w == nullptr) return WindowState{};
  ToolbarState toolbar = w->toolbar == nullptr ? ToolbarState::None
                         : w->toolbar->visible ? ToolbarState::Shown
                                               : ToolbarState::Hidden;
  // The values are matched to WindowState's members by position. Several neighbours are Booleans,
  // so a swapped pair would still compile and report the wrong state; keep the order in step with
  // the struct.
  return WindowState{w->frame,
                     w->styleMask,
                     w->screen != nullptr,
                     w->answersBackingScaleFactor,
                     w->backingScaleFactor,
                     w->zoomed,
                     w->miniaturized,
                     w->documentEdited,
                     w->hasShadow,
                     w->ignoresMouseEvents,
                     w->showsToolbarButton,
                     w->canBecomeVisibleWithoutLogin,
                     toolbar,
                     w->alphaValue,
                     w->opaque,
                     utf8(w->representedFilename)};
}

// One line of text for a window's whole state. The type is checked here first because windowState
// would answer a default state for a non-window, which would read like a real one. Booleans print
// as 0 or 1, and the scale prints as "none" when the window does not answer backingScaleFactor.
std::string describeWindow(NSWindowRef window) {
  if (dynamic_cast<WindowObject*>(window) == nullptr) return "not a window";
  WindowState s = windowState(window);
  char mask[16];
  return "frame=" + formatRect(s.frame) + " mask=" + FormatMask(mask, s.styleMask) +
         " screen=" + (s.hasScreen ? "yes" : "none") +
         " scale=" + (s.answersBackingScaleFactor ? formatFloat(s.backingScaleFactor) : "none") +
         " zoomed=" + std::to_string(s.zoomed) + " miniaturized=" + std::to_string(s.miniaturized) +
         " edited=" + std::to_string(s.documentEdited) + " shadow=" + std::to_string(s.hasShadow) +
         " ignoresMouse=" + std::to_string(s.ignoresMouseEvents) +
         " toolbarButton=" + std::to_string(s.showsToolbarButton) +
         " visibleWithoutLogin=" + std::to_string(s.canBecomeVisibleWithoutLogin) +
         " toolbar=" + toolbarText(s.toolbar) + " alpha=" + formatFloat(s.alphaValue) +
         " opaque=" + std::to_string(s.opaque) + " file=\"" + s.representedFilename + "\"";
}

// The optional is tested for presence, not for its value: 0.0 installs a menu of height 0, while
// nullopt removes the menu from the application. With 22.0 the application's mainMenu is the
// permanent menu object, whose height is then 22.
void setMainMenu(std::optional<float> menuBarHeight) {
  mainMenuObject()->menuBarHeight = menuBarHeight.value_or(0.0f);
  application()->mainMenu = menuBarHeight ? mainMenuObject() : nullptr;
}

NSApplicationRef applicationObject() { return application(); }

// Windows go before screens because they hold unowned pointers to them. The loop ends because
// destroyWindow erases the entry it is given.
void resetAppKit() {
  while (!gWindows.empty()) destroyWindow(gWindows.back());
  for (ScreenObject* screen : gScreens) release(screen);
  gScreens.clear();
  setMainMenu(std::nullopt);
  // The application and the menu are permanent, so their logs outlive a reset unless emptied here.
  application()->messages.clear();
  mainMenuObject()->messages.clear();
}

}  // namespace platform_control

using namespace platform_control;

extern "C" {

// The pattern of the operations below: receiving logs the row's selector and checks the class,
// then the state is read or changed. A nil window answers zeros, as a message to nil does.
PlatformRect NSWindow_frame(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_frame>);
  return w ? w->frame : PlatformRect{0, 0, 0, 0};
}

// display goes into the log but has no other effect, as nothing is drawn.
void NSWindow_setFrame_display(NSWindowRef window, PlatformRect frame, PlatformBOOL display) {
  if (WindowObject* w =
          receiving<WindowObject>(window, kSelectorOf<NSWindow_setFrame_display>, frame, display)) {
    w->frame = frame;
  }
}

// The new frame is in place when the call returns, whatever animate says; both flags are only
// logged.
void NSWindow_setFrame_display_animate(NSWindowRef window, PlatformRect frame, PlatformBOOL display,
                                       PlatformBOOL animate) {
  if (WindowObject* w = receiving<WindowObject>(
          window, kSelectorOf<NSWindow_setFrame_display_animate>, frame, display, animate)) {
    w->frame = frame;
  }
}

// Converts the rectangle passed in, not the window's own frame; the window only decides whether
// there is a title bar. The origin stays because AppKit measures from the bottom left and the bar
// is at the top. A frame of height 100 gives 100 - kTitleBarHeight when titled and 100 when not.
PlatformRect NSWindow_contentRectForFrameRect(NSWindowRef window, PlatformRect frame) {
  WindowObject* w =
      receiving<WindowObject>(window, kSelectorOf<NSWindow_contentRectForFrameRect>, frame);
  if (w == nullptr) return PlatformRect{0, 0, 0, 0};
  return PlatformRect{frame.x, frame.y, frame.width, frame.height - titleBarHeight(w)};
}

// The reverse of contentRectForFrameRect:, adding the bar's height back; the two match only while
// the style mask stays the same.
PlatformRect NSWindow_frameRectForContentRect(NSWindowRef window, PlatformRect content) {
  WindowObject* w =
      receiving<WindowObject>(window, kSelectorOf<NSWindow_frameRectForContentRect>, content);
  if (w == nullptr) return PlatformRect{0, 0, 0, 0};
  return PlatformRect{content.x, content.y, content.width, content.height + titleBarHeight(w)};
}

// Nil has two sources here: a nil window, or a window made without a screen. The screen is
// borrowed, not retained for the caller.
NSScreenRef NSWindow_screen(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_screen>);
  return w ? w->screen : nullptr;
}

float NSWindow_backingScaleFactor(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_backingScaleFactor>);
  if (w == nullptr) return 0.0f;
  // The message is already in the log when this raises, so a caller that skipped
  // respondsToSelector: leaves a trace of its attempt.
  if (!w->answersBackingScaleFactor) raiseUnrecognised(w, kSelectorOf<NSWindow_backingScaleFactor>);
  return w->backingScaleFactor;
}

PlatformBOOL NSWindow_isZoomed(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_isZoomed>, &WindowObject::zoomed);
}

// A toggle, so a second zoom: undoes the first, and callers wanting a given state must ask
// isZoomed before. The frame does not change with it.
void NSWindow_zoom(NSWindowRef window, NSObjectRef sender) {
  if (WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_zoom>, sender))
    w->zoomed = !w->zoomed;
}

PlatformBOOL NSWindow_isMiniaturized(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_isMiniaturized>, &WindowObject::miniaturized);
}

// Sets the state instead of toggling it, so repeating the message changes nothing, unlike zoom:.
void NSWindow_miniaturize(NSWindowRef window, NSObjectRef sender) {
  if (WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_miniaturize>, sender))
    w->miniaturized = true;
}

void NSWindow_deminiaturize(NSWindowRef window, NSObjectRef sender) {
  if (WindowObject* w =
          receiving<WindowObject>(window, kSelectorOf<NSWindow_deminiaturize>, sender)) {
    w->miniaturized = false;
  }
}

PlatformUInteger NSWindow_styleMask(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_styleMask>);
  return w ? w->styleMask : 0;
}

// The mask is stored whole and the frame is left as it was, even when the titled bit changes.
void NSWindow_setStyleMask(NSWindowRef window, PlatformUInteger mask) {
  if (WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_setStyleMask>, mask))
    w->styleMask = mask;
}

PlatformBOOL NSWindow_isDocumentEdited(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_isDocumentEdited>, &WindowObject::documentEdited);
}

void NSWindow_setDocumentEdited(NSWindowRef window, PlatformBOOL edited) {
  setFlag(window, kSelectorOf<NSWindow_setDocumentEdited>, &WindowObject::documentEdited, edited);
}

void NSWindow_setRepresentedFilename(NSWindowRef window, NSStringRef path) {
  if (WindowObject* w =
          receiving<WindowObject>(window, kSelectorOf<NSWindow_setRepresentedFilename>, path)) {
    StringObject* string = asString(path);
    // A string's units are taken as they are; another object gives its description, and a nil path
    // the empty text instead of being dereferenced.
    w->representedFilename = string ? string->units : utf16(path ? path->description() : "");
  }
}

// A new string each time, handed to the autorelease pool, so a caller that keeps it must retain
// it. A nil window answers nil, but a window with no file answers an empty string.
NSStringRef NSWindow_representedFilename(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_representedFilename>);
  if (w == nullptr) return nullptr;
  StringObject* copy = newString(w->representedFilename);
  autorelease(copy);
  return copy;
}

PlatformBOOL NSWindow_ignoresMouseEvents(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_ignoresMouseEvents>,
                 &WindowObject::ignoresMouseEvents);
}

void NSWindow_setIgnoresMouseEvents(NSWindowRef window, PlatformBOOL value) {
  setFlag(window, kSelectorOf<NSWindow_setIgnoresMouseEvents>, &WindowObject::ignoresMouseEvents,
          value);
}

PlatformBOOL NSWindow_showsToolbarButton(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_showsToolbarButton>,
                 &WindowObject::showsToolbarButton);
}

void NSWindow_setShowsToolbarButton(NSWindowRef window, PlatformBOOL value) {
  setFlag(window, kSelectorOf<NSWindow_setShowsToolbarButton>, &WindowObject::showsToolbarButton,
          value);
}

PlatformBOOL NSWindow_hasShadow(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_hasShadow>, &WindowObject::hasShadow);
}

void NSWindow_setHasShadow(NSWindowRef window, PlatformBOOL value) {
  setFlag(window, kSelectorOf<NSWindow_setHasShadow>, &WindowObject::hasShadow, value);
}

PlatformBOOL NSWindow_canBecomeVisibleWithoutLogin(NSWindowRef window) {
  return getFlag(window, kSelectorOf<NSWindow_canBecomeVisibleWithoutLogin>,
                 &WindowObject::canBecomeVisibleWithoutLogin);
}

void NSWindow_setCanBecomeVisibleWithoutLogin(NSWindowRef window, PlatformBOOL value) {
  setFlag(window, kSelectorOf<NSWindow_setCanBecomeVisibleWithoutLogin>,
          &WindowObject::canBecomeVisibleWithoutLogin, value);
}

// The window keeps ownership of the toolbar. Nil means a nil window or one made without a toolbar;
// a hidden toolbar is still returned.
NSToolbarRef NSWindow_toolbar(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_toolbar>);
  return w ? w->toolbar : nullptr;
}

PlatformBOOL NSToolbar_isVisible(NSToolbarRef toolbar) {
  ToolbarObject* t = receiving<ToolbarObject>(toolbar, kSelectorOf<NSToolbar_isVisible>);
  return t != nullptr && t->visible ? 1 : 0;
}

// Acts on the object the window points to, so windowState reports the change between Shown and
// Hidden at once.
void NSToolbar_setVisible(NSToolbarRef toolbar, PlatformBOOL visible) {
  if (ToolbarObject* t =
          receiving<ToolbarObject>(toolbar, kSelectorOf<NSToolbar_setVisible>, visible)) {
    t->visible = visible != 0;
  }
}

// Nil answers 0, the same as a fully transparent window, so the result alone does not tell the two
// apart.
float NSWindow_alphaValue(NSWindowRef window) {
  WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_alphaValue>);
  return w ? w->alphaValue : 0.0f;
}

void NSWindow_setAlphaValue(NSWindowRef window, float alpha) {
  if (WindowObject* w = receiving<WindowObject>(window, kSelectorOf<NSWindow_setAlphaValue>, alpha))
    w->alphaValue = alpha;
}

// No seam operation reads this back; the result shows in windowState and describeWindow.
void NSWindow_setOpaque(NSWindowRef window, PlatformBOOL opaque) {
  setFlag(window, kSelectorOf<NSWindow_setOpaque>, &WindowObject::opaque, opaque);
}

PlatformRect NSScreen_visibleFrame(NSScreenRef screen) {
  ScreenObject* s = receiving<ScreenObject>(screen, kSelectorOf<NSScreen_visibleFrame>);
  return s ? s->visibleFrame : PlatformRect{0, 0, 0, 0};
}

// Reading NSApp is not a message, so this bypasses receiving and leaves no log entry.
NSApplicationRef NSApp_shared(void) { return application(); }

// Nil when setMainMenu was last given nullopt. Passing that nil on to NSMenu_menuBarHeight gives
// 0, so a caller can chain the two without a test between them.
NSMenuRef NSApplication_mainMenu(NSApplicationRef app) {
  ApplicationObject* a = receiving<ApplicationObject>(app, kSelectorOf<NSApplication_mainMenu>);
  return a ? a->mainMenu : nullptr;
}

float NSMenu_menuBarHeight(NSMenuRef menu) {
  MenuObject* m = receiving<MenuObject>(menu, kSelectorOf<NSMenu_menuBarHeight>);
  return m ? m->menuBarHeight : 0.0f;
}

}  // extern "C"
