// Foundation at the seam: selectors, respondsToSelector:, autorelease, NSException,
// NSLog, strings and file URLs, sent to the real Foundation objects.
#include <cstdarg>
#include <mutex>
#include <vector>

#include "platform/cocoa/cocoa_internal.h"

// The class methods that the companion plugin part adds to NSException at run
// time. Declared only: a class without them raises the runtime's own
// unrecognised-selector exception.
@interface NSException (CompanionPart)
+ (id)GetInstancesDictionaryQVR;
+ (void)PrepareNSExceptionQVR;
+ (void*)NewNSExceptionQVR:(NSException*)exception;
@end

namespace cocoa {
#if !defined(__APPLE__)
namespace {

NSAutoreleasePool* gPool = nil;
std::mutex gLogMutex;
std::vector<std::string>* gLog = new std::vector<std::string>;  // lives for the process

}  // namespace
#endif

std::string Utf8(NSString* string) {
  if (string == nil) return "";
  const char* text = [string UTF8String];
  return text != nullptr ? text : "";
}

#if defined(__APPLE__)
// In the Mac plugin autorelease goes to the host's pool, and a log entry to the
// system log alone: the process-wide pool and the copy of the log serve tests.
void EnsurePool() {}
void RecordLog(const std::string&) {}
#else
void EnsurePool() {
  if (gPool == nil) gPool = [[NSAutoreleasePool alloc] init];
}

void DrainPool() {
  if (gPool != nil) [gPool drain];
  gPool = [[NSAutoreleasePool alloc] init];
}

void RecordLog(const std::string& entry) {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLog->push_back(entry);
}

void ClearLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLog->clear();
}

std::vector<std::string> LogEntries() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  return *gLog;
}
#endif

}  // namespace cocoa

using namespace cocoa;

extern "C" {

SELRef PlatformSelector(const char* name) {
  return reinterpret_cast<SELRef>(sel_registerName(name));
}

PlatformBOOL NSObject_respondsToSelector(NSObjectRef receiver, SELRef selector) {
  id object = Obj(receiver);
  SEL sel = (SEL)selector;
  return [object respondsToSelector:sel] ? 1 : 0;
}

NSObjectRef NSObject_retain(NSObjectRef object) { return Ref([Obj(object) retain]); }

void NSObject_release(NSObjectRef object) { [Obj(object) release]; }

NSObjectRef NSObject_autorelease(NSObjectRef object) {
  EnsurePool();
  return Ref([Obj(object) autorelease]);
}

NSClassRef NSException_class(void) { return Ref([NSException class]); }

NSStringRef NSException_name(NSExceptionRef exception) {
  return Ref([(NSException*)Obj(exception) name]);
}

NSStringRef NSException_reason(NSExceptionRef exception) {
  return Ref([(NSException*)Obj(exception) reason]);
}

NSObjectRef NSException_userInfo(NSExceptionRef exception) {
  return Ref([(NSException*)Obj(exception) userInfo]);
}

NSObjectRef NSException_GetInstancesDictionaryQVR(void) {
  return Ref([NSException GetInstancesDictionaryQVR]);
}

void NSException_PrepareNSExceptionQVR(void) { [NSException PrepareNSExceptionQVR]; }

void* NSException_NewNSExceptionQVR(NSExceptionRef exception) {
  return [NSException NewNSExceptionQVR:(NSException*)Obj(exception)];
}

namespace {

// Keeps the entry for the process's own readers and hands it to the real NSLog
// (stderr under GNUstep); no string of its own alive across NSLog.
void WriteLogEntry(void* context) {
  NSString* text = *static_cast<NSString**>(context);
  {
    std::string entry = Utf8(text);
    while (!entry.empty() && entry.back() == '\n') entry.pop_back();
    RecordLog(entry);
  }
  NSLog(@"%@", text);
}

}  // namespace

// The entry is formatted here once. The text is released here, not autoreleased:
// the line needs no pool. It is held across NSLog in a frame of its own, so that
// it is released when NSLog raises too, and the same object raised on.
void PlatformLog(const char* format, ...) {
  EnsurePool();
  // The format string first: no object is allocated yet when its send raises.
  NSString* formatString = [NSString stringWithUTF8String:format];
  va_list arguments;
  va_start(arguments, format);
  NSString* text = [[NSString alloc] initWithFormat:formatString arguments:arguments];
  va_end(arguments);
  NSObjectRef raised = nullptr;
  const PlatformBOOL failed = PlatformExceptionTry(WriteLogEntry, &text, &raised);
  [text release];
  if (failed) PlatformExceptionThrow(raised);
}

NSStringRef NSString_empty(void) { return Ref(@""); }

NSURLRef NSURL_fileURLWithPath(NSStringRef path) {
  if (path == nullptr) return nullptr;
  EnsurePool();
  return Ref([NSURL fileURLWithPath:(NSString*)Obj(path)]);
}

}  // extern "C"
