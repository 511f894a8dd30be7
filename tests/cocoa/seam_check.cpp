// Checks of the Cocoa backend at the platform seam, against the real AppKit and
// Foundation objects of GNUstep (run under Xvfb). Each case prints one line; the
// exit status is the number of failed cases.
//
// Where GNUstep differs from AppKit's documented behaviour the case expects
// GNUstep's behaviour and says so in its name.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/platform.h"
#include "platform/control.h"

// Drives the platform seam's functions against live objects and compares what comes back with
// fixed expectations. main makes one window and lends it to the groups that need it; the other
// groups make their own objects. Each group hands its conditions to Check, which prints them and
// counts the failures that main turns into the exit status. Raises are captured through Caught or
// Raised, so that an expected exception does not end the run. The window, the armed raises and the
// message logs outlive a single case, so groups clear or restore what they changed before a later
// case relies on it.
extern "C" void CocoaFlushDisplay(void);

namespace {

// Raised only by Check and read by main at the end: a failed case does not stop the cases after
// it.
int gFailures = 0;

// The detail is printed for a passing case too, and callers put it together before the call,
// whatever the outcome. "ok  " is padded to the width of "FAIL" so that the names line up.
void Check(const char* name, bool ok, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", name, detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++gFailures;
}

// Exact comparison without a tolerance. The cases use whole-number coordinates, which floating
// point holds exactly, so any rounding on the way through the seam counts as a difference.
bool Same(PlatformRect a, PlatformRect b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// For messages only: %g keeps six significant digits, so two rectangles that Same tells apart can
// print alike.
std::string Text(PlatformRect r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g,%g,%g,%g)", r.x, r.y, r.width, r.height);
  return buffer;
}

// Runs a body inside a seam exception frame; answers whether anything was raised
// to it, and what (nil when the body finished).
bool Caught(const std::function<void()>& body, NSObjectRef* raised) {
  *raised = PlatformAsObject(NSException_class());  // overwritten by the frame
  // The frame takes a plain function and a context pointer, so the lambda captures nothing and
  // finds the body through the context. The const_cast only gets the address through the void
  // pointer; the lambda puts the const back before calling.
  return PlatformExceptionTry([](void* c) { (*static_cast<const std::function<void()>*>(c))(); },
                              const_cast<std::function<void()>*>(&body), raised);
}

// What was raised to a frame around the body.
NSObjectRef Raised(const std::function<void()>& body) {
  // The answer of Caught is dropped, so a body that raised nil and a body that finished both give
  // null here. Cases that must tell the two apart call Caught themselves.
  NSObjectRef raised;
  Caught(body, &raised);
  return raised;
}

// Written by Echo and read by Companion, to show that the argument of the message arrived
// unchanged.
NSObjectRef gCompanionArgument = nullptr;
// Answers a pointer the caller already knows, the exception class, so that Companion can recognise
// the result as well as the argument.
NSObjectRef Echo(NSObjectRef argument) {
  gCompanionArgument = argument;
  return PlatformAsObject(platform_control::exceptionClass());
}

void ExceptionFrame(NSWindowRef window) {
  NSObjectRef raised;
  // Caught first puts a non-null marker into raised, so finding null here proves that the frame
  // itself wrote it.
  Check("a body that finishes raises nothing", !Caught([] {}, &raised) && raised == nullptr);
  Check("a raised nil reaches the frame as raised, with nil",
        Caught([] { PlatformExceptionThrow(nullptr); }, &raised) && raised == nullptr);
  Check("a nil thrown on from an inner frame reaches the outer frame as raised",
        Caught(
            [] {
              NSObjectRef inner;
              // Throws on only if the inner frame reported a raise. Were a raised nil taken for no
              // raise, nothing would reach the outer frame and the case would fail.
              if (Caught([] { PlatformExceptionThrow(nullptr); }, &inner)) {
                PlatformExceptionThrow(inner);
              }
            },
            &raised) &&
            raised == nullptr);

  // The null test comes before the match, so a send that raised nothing fails the case by itself.
  NSObjectRef e = Raised([&] { NSWindow_setStyleMask(window, kPlatformStyleMaskTitled); });
  Check("GNUstep: setStyleMask: raises the unrecognised-selector exception",
        e != nullptr && PlatformExceptionMatch(NSException_class(), e),
        platform_control::exceptionName(e) + " / " + platform_control::exceptionReason(e));
  Check("GNUstep: canBecomeVisibleWithoutLogin raises as well",
        PlatformExceptionMatch(NSException_class(),
                               Raised([&] { NSWindow_canBecomeVisibleWithoutLogin(window); })));

  NSExceptionRef sub =
      platform_control::makeException({platform_control::RaiseKind::Subclass, "Sub", "r", {}});
  // Compared by pointer: the frame must hand over the very object thrown, not a copy or a wrapper.
  // The same object is thrown again in the last case of this group.
  NSObjectRef caught = Raised([&] { PlatformExceptionThrow(PlatformAsObject(sub)); });
  Check("a subclass instance reaches the frame and matches NSException",
        caught == PlatformAsObject(sub) && PlatformExceptionMatch(NSException_class(), caught));

  NSObjectRef foreign = PlatformAsObject(
      platform_control::makeException({platform_control::RaiseKind::Foreign, "", "", {}}));
  // Two nested frames: the inner one catches the object, the body throws it on, and the outer one
  // must receive the same pointer. The match must then be false, since the object is no
  // NSException.
  NSObjectRef outer = Raised([&] {
    NSObjectRef inner = Raised([&] { PlatformExceptionThrow(foreign); });
    PlatformExceptionThrow(inner);  // thrown on to the next outer frame
  });
  Check("a foreign object is thrown on and does not match NSException",
        outer == foreign && !PlatformExceptionMatch(NSException_class(), outer));

  // Stays false if the frame swallows the C++ exception, because then the catch clause below is
  // not reached.
  bool passed = false;
  try {
    Raised([] { throw std::runtime_error("c++"); });
  } catch (const std::runtime_error&) {
    passed = true;
  }
  Check("a C++ exception passes through the frame", passed);
  // Unwinding skips the normal way out of the frame. A frame left registered by it would show
  // here, where a new frame has to catch an ordinary raise.
  Check("frames still work after a C++ exception went through",
        Raised([&] { PlatformExceptionThrow(PlatformAsObject(sub)); }) == PlatformAsObject(sub));
}

// Covers the different kinds of result, a rectangle, a float, an integer, a pointer and a BOOL,
// since a message send does not return them all in the same way.
void NilMessages() {
  Check("messages to nil answer zero",
        Same(NSWindow_frame(nullptr), PlatformRect{0, 0, 0, 0}) &&
            NSWindow_alphaValue(nullptr) == 0.0f && NSMenu_menuBarHeight(nullptr) == 0.0f &&
            NSWindow_styleMask(nullptr) == 0 && NSWindow_toolbar(nullptr) == nullptr &&
            NSToolbar_isVisible(nullptr) == 0 &&
            Same(NSScreen_visibleFrame(nullptr), PlatformRect{0, 0, 0, 0}));
}

void Geometry(NSWindowRef window) {
  PlatformRect frame{120, 140, 420, 310};
  NSWindow_setFrame_display(window, frame, 1);
  Check("setFrame:display: then frame", Same(NSWindow_frame(window), frame),
        Text(NSWindow_frame(window)));
  // The height must shrink because of the title bar, while the width may stay equal, as a frame
  // need not have side borders.
  PlatformRect content = NSWindow_contentRectForFrameRect(window, frame);
  Check("content rect lies inside the frame, below the title bar",
        content.height < frame.height && content.width <= frame.width, Text(content));
  Check("frameRectForContentRect: inverts contentRectForFrameRect:",
        Same(NSWindow_frameRectForContentRect(window, content), frame));
  PlatformRect animated{150, 100, 500, 350};
  NSWindow_setFrame_display_animate(window, animated, 1, 1);
  // Read before the display is flushed, when the animation may still be under way. The value is
  // only printed, not judged; the frame has to be exact after CocoaFlushDisplay.
  PlatformRect right_after = NSWindow_frame(window);
  CocoaFlushDisplay();
  Check("setFrame:display:animate: ends at the frame", Same(NSWindow_frame(window), animated),
        Text(right_after) + " then " + Text(NSWindow_frame(window)));
  NSScreenRef screen = NSWindow_screen(window);
  Check("the window lies on a screen", screen != nullptr);
  // With a null screen this gives the zero rectangle, as NilMessages checks, so the width test
  // below fails instead of the run breaking off.
  PlatformRect visible = NSScreen_visibleFrame(screen);
  Check("GNUstep: the visible frame is the whole screen",
        visible.x == 0 && visible.y == 0 && visible.width > 0, Text(visible));
  // Asks before it sends: if the window lacked the message, the second half would not run, and no
  // exception would be raised outside a frame.
  Check("backingScaleFactor is answered",
        NSObject_respondsToSelector(PlatformAsObject(window),
                                    PlatformSelector("backingScaleFactor")) &&
            NSWindow_backingScaleFactor(window) == 1.0f);
}

// Pairs a setting's getter with its setter as plain function pointers, so that one loop serves
// them all and a further setting needs only a row in kFlags.
struct Flag {
  const char* name;
  PlatformBOOL (*get)(NSWindowRef);
  void (*set)(NSWindowRef, PlatformBOOL);
};

void Settings(NSWindowRef window) {
  const Flag kFlags[] = {
      {"documentEdited", NSWindow_isDocumentEdited, NSWindow_setDocumentEdited},
      {"hasShadow", NSWindow_hasShadow, NSWindow_setHasShadow},
      {"ignoresMouseEvents", NSWindow_ignoresMouseEvents, NSWindow_setIgnoresMouseEvents},
      {"showsToolbarButton", NSWindow_showsToolbarButton, NSWindow_setShowsToolbarButton},
  };
  for (const Flag& flag : kFlags) {
    // Both values are needed: a setter without effect would read the same twice and so fail one of
    // the two. Ending on 0 leaves the flags off for the groups that follow.
    flag.set(window, 1);
    const PlatformBOOL on = flag.get(window);
    flag.set(window, 0);
    const PlatformBOOL off = flag.get(window);
    Check((std::string("set and read back ") + flag.name).c_str(), on == 1 && off == 0);
  }
  // The byte reaches GNUstep as it came: these flags are one-bit fields there,
  // which keep the byte's lowest bit only.
  NSWindow_setIgnoresMouseEvents(window, 2);
  // 2 is binary 10, whose lowest bit is 0, so it reads 0; -1 has every bit set, so it reads 1.
  const PlatformBOOL two = NSWindow_ignoresMouseEvents(window);
  NSWindow_setIgnoresMouseEvents(window, -1);
  const PlatformBOOL minusOne = NSWindow_ignoresMouseEvents(window);
  NSWindow_setIgnoresMouseEvents(window, 0);
  Check("GNUstep: ignoresMouseEvents set with the byte 2 reads NO, with -1 YES",
        two == 0 && minusOne == 1);
  // 0.5 is exact in a float, so == is a fair test. The window is made opaque again afterwards.
  NSWindow_setAlphaValue(window, 0.5f);
  Check("alpha value 0.5 reads back", NSWindow_alphaValue(window) == 0.5f);
  NSWindow_setAlphaValue(window, 1.0f);

  NSWindow_setRepresentedFilename(window, platform_control::makeString("/tmp"));
  Check("represented filename reads back",
        platform_control::stringValue(NSWindow_representedFilename(window)) == "/tmp");
  NSWindow_setRepresentedFilename(window, NSString_empty());
  Check("the empty string clears the represented filename",
        platform_control::stringValue(NSWindow_representedFilename(window)).empty());
}

void Toolbar() {
  platform_control::WindowConfig config;
  config.frame = {600, 200, 300, 200};
  config.toolbar = platform_control::ToolbarState::Hidden;
  NSWindowRef window = platform_control::makeWindow(config);
  NSToolbarRef toolbar = NSWindow_toolbar(window);
  // The null test matters: a message to nil answers 0, so the visibility alone would also pass for
  // a window with no toolbar.
  Check("a hidden toolbar is not visible", toolbar != nullptr && NSToolbar_isVisible(toolbar) == 0);
  NSToolbar_setVisible(toolbar, 1);
  Check("setVisible: YES shows it", NSToolbar_isVisible(toolbar) == 1);
  // A BOOL kept whole: the byte given comes back as it is, both ways through the seam.
  NSToolbar_setVisible(toolbar, -128);
  // The byte -128 is 0x80. A one-bit flag would keep its lowest bit and give 0, and a conversion
  // to a truth value would give 1, so only a byte kept whole reads back as -128.
  Check("setVisible: with the byte -128 reads back -128", NSToolbar_isVisible(toolbar) == -128);
  platform_control::destroyWindow(window);
}

void Companion() {
  const char* kSelector = "NewNSExceptionQVR:";
  NSClassRef cls = NSException_class();
  // Has to run before the method is added: the class must deny the selector, and sending it anyway
  // must raise an NSException.
  Check("without the companion part NSException does not answer its messages",
        !NSObject_respondsToSelector(PlatformAsObject(cls), PlatformSelector(kSelector)) &&
            PlatformExceptionMatch(cls, Raised([] { NSException_NewNSExceptionQVR(nullptr); })));
  // Changes the NSException class itself, which the whole process shares, so the method is taken
  // out again below before other groups run.
  platform_control::addClassMethod(cls, kSelector, Echo);
  NSExceptionRef e = platform_control::makeException({});
  void* answer = NSException_NewNSExceptionQVR(e);
  Check("a class method added at run time answers, with its argument",
        NSObject_respondsToSelector(PlatformAsObject(cls), PlatformSelector(kSelector)) &&
            answer == static_cast<void*>(cls) && gCompanionArgument == PlatformAsObject(e));
  platform_control::removeClassMethod(cls, kSelector);
  Check("a removed class method no longer answers",
        !NSObject_respondsToSelector(PlatformAsObject(cls), PlatformSelector(kSelector)) &&
            Raised([&] { NSException_NewNSExceptionQVR(e); }) != nullptr);
}

void Strings() {
  const UniChar precomposed[] = {u'\u00e9'};
  CFStringRef s = CFStringCreateWithCharacters(kCFAllocatorDefault, precomposed, 1);
  // A length limit of 0 means no limit. The mutable copy is needed because CFStringNormalize works
  // in place, and the result is longer than the source.
  CFMutableStringRef m = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, s);
  CFStringNormalize(m, kCFStringNormalizationFormD);
  UniChar units[2] = {0, 0};
  const CFIndex length = CFStringGetLength(m);
  // Copies only when exactly two units are there, so the buffer cannot overflow; for any other
  // length the units stay 0 and the case fails.
  if (length == 2) CFStringGetCharacters(m, CFRange{0, 2}, units);
  // The single unit U+00E9 becomes the letter e, 0x65, followed by the combining acute accent,
  // 0x301.
  Check("form D decomposes U+00E9", length == 2 && units[0] == 0x65 && units[1] == 0x301);
  CFRelease(m);
  CFRelease(s);

  // Emptied first, so that exactly one entry can be expected. The format ends in a newline, which
  // the expected entry does not have.
  platform_control::clearSystemLog();
  PlatformLog("A %@: %@, Info: %@\n", platform_control::makeString("Name"),
              platform_control::makeString("why"), nullptr);
  auto log = platform_control::systemLog();
  Check("NSLog entry with a nil argument", log.size() == 1 && log[0] == "A Name: why, Info: (null)",
        log.empty() ? "" : log[0]);
}

void FileManager() {
  char dir[] = "/tmp/seamcheck-XXXXXX";
  // mkdtemp replaces the X's in place, so dir has to be a writable array. On failure the group
  // ends here, with nothing to tidy up.
  if (mkdtemp(dir) == nullptr) return Check("temporary directory", false);
  const std::string file = std::string(dir) + "/file.txt";
  std::fclose(std::fopen(file.c_str(), "w"));

  FSRef ref;
  Check("FSRef for an existing file", platform_control::fsRefForPath(file, &ref));
  CFURLRef url = CFURLCreateFromFSRef(kCFAllocatorDefault, &ref);
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  // The cast relies on toll-free bridging: a CFString can be used as an NSString.
  Check("the URL of an FSRef gives back the path",
        platform_control::stringValue(
            reinterpret_cast<NSStringRef>(const_cast<__CFString*>(path))) == file);
  CFRelease(path);

  FSCatalogInfo info{};
  HFSUniStr255 name{};
  FSRef parent;
  // "file.txt" has 8 characters, hence the length. The node id only has to differ from the root
  // directory's, and the parent has to lead back to the temporary directory.
  Check("catalogue info of the file: name and parent",
        FSGetCatalogInfo(&ref, kFSCatInfoNodeID, &info, &name, nullptr, &parent) == noErr &&
            name.length == 8 && info.nodeID != fsRtDirID &&
            platform_control::pathForFSRef(&parent) == std::string(dir));

  FSRef root;
  platform_control::fsRefForPath("/", &root);
  FSRef rootParent;
  FSGetCatalogInfo(&root, kFSCatInfoNodeID, &info, nullptr, nullptr, &rootParent);
  // The lack of a parent shows only when the returned reference is used: a query that asks for
  // nothing must still fail on it.
  Check("the root directory has node id 2 and no parent",
        info.nodeID == fsRtDirID && FSGetCatalogInfo(&rootParent, kFSCatInfoNone, nullptr, nullptr,
                                                     nullptr, nullptr) != noErr);
  // With this switch on, going up from parent to parent meets no error at the root, so only the
  // node id can end the walk. It is switched off again below, as it outlives this case.
  platform_control::setVolumeRootsAnswerAParent(true);
  FSGetCatalogInfo(&root, kFSCatInfoNodeID, &info, nullptr, nullptr, &rootParent);
  Check(
      "a root made to answer a parent answers itself",
      info.nodeID == fsRtDirID && platform_control::pathForFSRef(&rootParent) == std::string("/"));
  platform_control::setVolumeRootsAnswerAParent(false);

  // The URL is taken apart and put together again, so that the path is looked up afresh once the
  // file is gone. The final 0 says that the leaf is not a directory.
  CFStringRef leaf = CFURLCopyLastPathComponent(url);
  CFURLRef directory = CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url);
  CFURLRef missing = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, directory, leaf, 0);
  FSRef none;
  unlink(file.c_str());
  // Two separate ways to notice the removal: a new lookup by path must find nothing, and the
  // reference made while the file existed must stop working.
  Check("a removed file has no FSRef and its old FSRef is invalid",
        !CFURLGetFSRef(missing, &none) &&
            FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) != noErr);
  Check("its directory still has one", CFURLGetFSRef(directory, &none));
  CFRelease(missing);
  CFRelease(directory);
  CFRelease(leaf);
  CFRelease(url);
  // rmdir removes only an empty directory, so this has to follow the unlink above.
  rmdir(dir);
}

// Message logs and injected exceptions on real objects: only the seam's sends are
// logged and raise, GNUstep's own (and the control side's) pass by.
template <typename Ref>
std::string LogText(Ref object) {
  // Joins the sends in the order of the log. A send without arguments gives the bare selector, so
  // isZoomed followed by styleMask would read "isZoomed; styleMask".
  std::string text;
  for (const platform_control::Message& m : platform_control::messageLog(object)) {
    text +=
        (text.empty() ? "" : "; ") + m.selector + (m.arguments.empty() ? "" : " " + m.arguments);
  }
  return text;
}

void Injection(NSWindowRef window) {
  using platform_control::RaiseKind;
  const PlatformRect frame{120, 140, 420, 310};
  // Geometry left the window at the very rectangle animated to below, so it is moved away first to
  // give the animation a way to go. The log is cleared afterwards to keep this move out of it.
  NSWindow_setFrame_display(window, frame, 0);
  platform_control::clearMessageLog(window);
  NSWindow_setFrame_display_animate(window, PlatformRect{150, 100, 500, 350}, 1, 1);
  CocoaFlushDisplay();  // GNUstep animates the frame on timers, sending frame all the while
  Check("the log holds the seam's sends only, with their arguments",
        LogText(window) == "setFrame:display:animate: (150,100,500,350) 1 1", LogText(window));

  platform_control::raiseOnSend(window, "frame", {RaiseKind::NSException, "Armed", "at frame", {}});
  // The raise must still be armed after this body, because the next case expects the same one to
  // fire.
  NSObjectRef byOthers = Raised([&] {
    platform_control::describeWindow(window);  // the control side's own frame messages
    NSWindow_setFrame_display_animate(window, frame, 1, 1);
    CocoaFlushDisplay();
  });
  Check("an armed raise does not fire on GNUstep's own sends", byOthers == nullptr,
        platform_control::exceptionReason(byOthers));
  NSObjectRef fired = Raised([&] { NSWindow_frame(window); });
  Check("it fires inside the seam's send, with the name and reason armed",
        platform_control::exceptionName(fired) == "Armed" &&
            platform_control::exceptionReason(fired) == "at frame");
  Check("and once only", Raised([&] { NSWindow_frame(window); }) == nullptr);

  // The last argument is the number of the send that raises: with 2, the first isZoomed passes and
  // the second one raises.
  platform_control::raiseOnSend(nullptr, "isZoomed", {RaiseKind::Foreign, "", "", {}}, 2);
  NSObjectRef first = Raised([&] { NSWindow_isZoomed(window); });
  NSObjectRef second = Raised([&] { NSWindow_isZoomed(window); });
  Check("without a target the nth send to any receiver raises, a foreign object here",
        first == nullptr && platform_control::isForeignObject(second));

  // Sends to objects nobody watches: a class object, an object the seam has made.
  platform_control::clearInjections();
  // Clearing also empties the record of sends, so the counts of receivers below start from zero:
  // one after the first call, two after the call that raises.
  NSStringRef path = platform_control::makeString("/tmp");
  NSURLRef url = NSURL_fileURLWithPath(path);
  std::vector<NSObjectRef> urlSenders = platform_control::receiversOf("fileURLWithPath:");
  // The receiver answers fileURLWithPath: while a URL instance does not, which shows that the
  // recorded receiver is the class and not an instance.
  Check("the record of sends holds a class object that received one",
        url != nullptr && urlSenders.size() == 1 &&
            NSObject_respondsToSelector(urlSenders[0], PlatformSelector("fileURLWithPath:")) != 0 &&
            NSObject_respondsToSelector(PlatformAsObject(url),
                                        PlatformSelector("fileURLWithPath:")) == 0);
  platform_control::raiseOnSend(
      nullptr, "fileURLWithPath:", {RaiseKind::NSException, "Armed", "at fileURLWithPath:", {}});
  NSObjectRef atClass = Raised([&] { NSURL_fileURLWithPath(path); });
  Check("a raise for any receiver fires at a send to a class object, and the send is recorded",
        platform_control::exceptionReason(atClass) == "at fileURLWithPath:" &&
            platform_control::receiversOf("fileURLWithPath:").size() == 2);
  NSObjectRef seamMade = PlatformAsObject(url);
  platform_control::raiseOnSend(nullptr, "autorelease", {RaiseKind::Foreign, "", "", {}});
  NSObjectRef atMade = Raised([&] { NSObject_autorelease(seamMade); });
  // Other objects may have been sent autorelease earlier, so only the last receiver is compared.
  const std::vector<NSObjectRef> autoreleased = platform_control::receiversOf("autorelease");
  Check("and at a send to an object the seam made, recorded with its receiver",
        platform_control::isForeignObject(atMade) && !autoreleased.empty() &&
            autoreleased.back() == seamMade);
  // This autorelease goes through, so a retain is paired with it; otherwise the pool would later
  // give up a reference that nobody took.
  Check("a fired raise for any receiver fires no more",
        Raised([&] { NSObject_autorelease(NSObject_retain(seamMade)); }) == nullptr);
  platform_control::clearInjections();
  Check("clearing the injections clears the record of sends",
        platform_control::receiversOf("fileURLWithPath:").empty());

  platform_control::clearMessageLog(window);
  // 15 is logged in hexadecimal, as 0xF, unlike the plain decimal flags of
  // setFrame:display:animate:.
  NSObjectRef unrecognised = Raised([&] { NSWindow_setStyleMask(window, 15); });
  Check("a message GNUstep lacks is logged with its argument",
        LogText(window) == "setStyleMask: 0xF", LogText(window));
  Check("and its exception names the window's own class, not the watching one",
        platform_control::exceptionReason(unrecognised) ==
            "NSWindow(instance) does not recognize setStyleMask:",
        platform_control::exceptionReason(unrecognised));
  platform_control::raiseOnSend(
      window, "setStyleMask:", {RaiseKind::Subclass, "Sub", "at setStyleMask:", {}});
  // Either exception would be caught here, so the reason text decides which of them came first.
  NSObjectRef injected = Raised([&] { NSWindow_setStyleMask(window, 15); });
  Check("an armed raise fires at a message GNUstep lacks, before its own exception",
        platform_control::exceptionReason(injected) == "at setStyleMask:");
  Check("a watched window still answers NO for a message it lacks",
        NSObject_respondsToSelector(PlatformAsObject(window), PlatformSelector("setStyleMask:")) ==
            0);

  NSStringRef string = platform_control::makeString("not made to be watched");
  platform_control::raiseOnSend(string, "autorelease",
                                {RaiseKind::NSException, "Armed", "at autorelease", {}});
  NSObjectRef atString = Raised([&] { NSObject_autorelease(PlatformAsObject(string)); });
  // Reading the text back shows that arming a raise on the string left it usable.
  Check("a raise armed on an object the control side did not make fires too",
        platform_control::exceptionReason(atString) == "at autorelease" &&
            platform_control::stringValue(string) == "not made to be watched");

  platform_control::raiseOnSend(window, "isZoomed", {RaiseKind::NilObject, "", "", {}});
  NSObjectRef atWatched = PlatformAsObject(NSException_class());
  const bool caughtAtWatched = Caught([&] { NSWindow_isZoomed(window); }, &atWatched);
  platform_control::raiseOnSend(nullptr, "fileURLWithPath:", {RaiseKind::NilObject, "", "", {}});
  NSObjectRef atAny = PlatformAsObject(NSException_class());
  const bool caughtAtAny = Caught([&] { NSURL_fileURLWithPath(path); }, &atAny);
  Check("an armed nil raise fires as nil, on a watched window and for any receiver",
        caughtAtWatched && atWatched == nullptr && caughtAtAny && atAny == nullptr);

  platform_control::WindowConfig config;
  NSWindowRef gone = platform_control::makeWindow(config);
  platform_control::raiseOnSend(gone, "styleMask", {});
  platform_control::destroyWindow(gone);
  // The pool is drained so that the window is really gone before the next one is made. The new
  // window may then get the same address, and a raise remembered by address alone would fire on
  // it.
  platform_control::drainAutoreleasePool();
  NSWindowRef next = platform_control::makeWindow(config);
  // The send in the first half is the one the log must hold. Its being alone there shows that
  // nothing logged for the old window was carried over.
  Check("a raise armed on a window that is gone does not reach a later one",
        Raised([&] { NSWindow_styleMask(next); }) == nullptr && LogText(next) == "styleMask",
        LogText(next));
  platform_control::destroyWindow(next);
  platform_control::clearInjections();
}

// The count of live objects is that of the references the seam holds: its own
// makes and retains, less its releases and autoreleases. What Foundation hands
// out autoreleased, and what AppKit and the control side make and release, are
// not in it.
void Counting() {
  platform_control::drainAutoreleasePool();
  // The cases compare with this starting value and not with zero, since objects of earlier groups
  // may still be counted.
  const int32_t before = platform_control::liveObjectCount();
  const UniChar letter[] = {u'a'};
  CFStringRef s = CFStringCreateWithCharacters(kCFAllocatorDefault, letter, 1);
  const int32_t made = platform_control::liveObjectCount();
  CFRetain(s);
  const int32_t retained = platform_control::liveObjectCount();
  CFRelease(s);
  // With n as the count before, making the string gives n + 1 and the retain n + 2; the two
  // releases bring it back to n.
  CFRelease(s);
  Check(
      "a string the seam makes counts until it is released",
      made == before + 1 && retained == before + 2 && platform_control::liveObjectCount() == before,
      std::to_string(before) + " " + std::to_string(made) + " " + std::to_string(retained) + " " +
          std::to_string(platform_control::liveObjectCount()));

  PlatformLog("%@", platform_control::makeString("counted"));
  NSURLRef url = NSURL_fileURLWithPath(platform_control::makeString("/tmp"));
  // The retain adds one and the autorelease takes one off at once, although the pool lets go of
  // the object only when it is drained.
  NSObject_autorelease(NSObject_retain(PlatformAsObject(url)));
  Check("the log's own text, a URL Foundation hands out and an autorelease leave it as it was",
        platform_control::liveObjectCount() == before,
        std::to_string(platform_control::liveObjectCount() - before));

  platform_control::WindowConfig config;
  config.toolbar = platform_control::ToolbarState::Shown;
  NSWindowRef window = platform_control::makeWindow(config);
  NSWindow_setFrame_display_animate(window, PlatformRect{50, 60, 300, 200}, 1, 1);
  CocoaFlushDisplay();
  platform_control::destroyWindow(window);
  platform_control::drainAutoreleasePool();
  Check("a window AppKit and the control side make, move and release leave it as it was",
        platform_control::liveObjectCount() == before,
        std::to_string(platform_control::liveObjectCount() - before));
}

}  // namespace

int main() {
  platform_control::WindowConfig config;
  config.frame = {100, 100, 400, 300};
  NSWindowRef window = platform_control::makeWindow(config);
  ExceptionFrame(window);
  NilMessages();
  Geometry(window);
  Settings(window);
  Toolbar();
  Companion();
  Strings();
  FileManager();
  Injection(window);
  Counting();
  // The shared window goes only after the last group, and the drain then releases what was still
  // waiting in the pool.
  platform_control::destroyWindow(window);
  platform_control::drainAutoreleasePool();
  std::printf("%d failed\n", gFailures);
  // The status says only whether anything failed; the number of failures is in the line printed
  // above.
  return gFailures == 0 ? 0 : 1;
}
